// Geometry value records: out-of-line parts.
#include "geom/CadDrawTypes.h"
