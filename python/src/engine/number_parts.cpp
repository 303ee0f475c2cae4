// convert/number_parts.cpp of the source tree, compiled into the extension.
#include "convert/number_parts.cpp"
