# Sourced by the package checks. docs_command PAGE START prints the command
# of PAGE (a path under $source) that starts with START, as a user runs it
# (tests/docs_commands.py show), the page's build folder
# ./$docs_build_folder/ read as $build, the folder the check was given.
docs_command() {
  python3 "$source/tests/docs_commands.py" show "$source/$1" "$2" |
    sed "s@\./$docs_build_folder/@$build/@g"
}
