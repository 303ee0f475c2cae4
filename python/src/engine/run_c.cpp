// cli/run_c.cpp of the source tree, compiled into the extension.
#include "cli/run_c.cpp"
