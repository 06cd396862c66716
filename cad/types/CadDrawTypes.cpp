// Geometry value records: out-of-line parts.
#include "CadDrawTypes.h"
