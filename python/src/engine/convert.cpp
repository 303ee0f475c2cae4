// convert/convert.cpp of the source tree, compiled into the extension.
#include "convert/convert.cpp"
