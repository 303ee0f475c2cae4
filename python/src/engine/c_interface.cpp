// convert/c_interface.cpp of the source tree, compiled into the extension.
#include "convert/c_interface.cpp"
