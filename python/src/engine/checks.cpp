// convert/checks.cpp of the source tree, compiled into the extension.
#include "convert/checks.cpp"
