# Sourced by the package checks, which set `build` (the build folder they
# were given), `source` (the source tree), `docs_build_folder` (the build
# folder their pages name) and `fail`.

# made_package NAME: the .deb cpack made for NAME in $build, lintian-clean
# (errors and warnings fail the check).
made_package() {
  local deb
  deb=$(echo "$build/${1}_"*.deb)
  [ -f "$deb" ] || fail "cpack made no $1 package"
  lintian --fail-on error,warning "$deb" >&2 || fail "lintian reports the above"
  echo "$deb"
}

# docs_command PAGE START: the command of PAGE (a path under $source) that
# starts with START, as a user runs it (tests/docs_commands.py show), the
# page's build folder ./$docs_build_folder/ read as $build.
docs_command() {
  python3 "$source/tests/docs_commands.py" show "$source/$1" "$2" |
    sed "s@\./$docs_build_folder/@$build/@g"
}
