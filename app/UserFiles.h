// Product information and the user files folder.
#pragma once

#include <QString>

// Finds the user files folder (settings, language files, help, file dialogs);
// the result ends with a '/'.
QString setup_product_info();
