// cli/front_end.cpp of the source tree, compiled into the extension.
#include "cli/front_end.cpp"
