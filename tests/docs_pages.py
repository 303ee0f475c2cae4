"""The pages the docs checks read: the README, then docs/*.md, of a source
tree (or of a canary's tree of pages)."""

import glob
import os


def pages(source):
    return [os.path.join(source, "README.md")] + sorted(glob.glob(os.path.join(source, "docs", "*.md")))
