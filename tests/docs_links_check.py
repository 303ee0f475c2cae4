"""Every link of the README and of the pages in docs/ leads somewhere: a
relative link to a file of the tree, a link within a page to one of its
headings (as a Markdown renderer names them).
Usage: tests/docs_links_check.py [SOURCE_DIR]"""

import os
import re
import sys

import docs_pages

source = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
pages = docs_pages.pages(source)
LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")


def anchor(heading):
    """A heading's anchor: lower case, punctuation dropped, spaces as hyphens."""
    return re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")


failures = []
for page in pages:
    text = open(page, encoding="utf-8").read()
    # Code blocks hold no links.
    prose = re.sub(r"```.*?```", "", text, flags=re.S)
    anchors = {anchor(h) for h in re.findall(r"^#+ (.*)$", prose, re.M)}
    for target in LINK.findall(prose):
        if re.match(r"[a-z]+:", target):
            continue
        path, _, fragment = target.partition("#")
        where = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
        if not os.path.exists(where):
            failures.append(f"{os.path.relpath(page, source)}: {target}: no such file")
        elif fragment and not path and fragment not in anchors:
            failures.append(f"{os.path.relpath(page, source)}: {target}: no such heading")
for failure in failures:
    print("docs links check:", failure)
print(f"docs links check: {len(pages)} pages, {len(failures)} broken links")
sys.exit(1 if failures else 0)
