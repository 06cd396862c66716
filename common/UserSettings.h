// The user files folder (settings, language files, help) and the settings of Taperlay.ini that
// the window and the command line both follow.
#pragma once

#include <QString>

#include "cone/CalculationState.h"

// Names the user-files lookup is made with.
inline constexpr char kCompanyName[] = "Kestra Software";
inline constexpr char kProductFolder[] = "Taperlay";
inline constexpr char kCompanyFolder[] = "kestra";
// Names the user files folder outright when set to an existing folder.
inline constexpr char kUserFilesVariable[] = "TAPERLAY_USER_FILES";
// The settings file in that folder, and its section.
inline constexpr char kSettingsFile[] = "Taperlay.ini";
inline constexpr char kSettingsSection[] = "Taperlay";

// The first existing folder of: $TAPERLAY_USER_FILES; each shared data folder of the
// desktop + company_folder/product; program folder/../share/company_folder/product.
// Otherwise the program folder. The result ends in '/'. An empty program_folder means
// the folder of the running program.
QString find_user_files_folder(const QString& company, const QString& product,
                               const QString& company_folder,
                               const QString& program_folder = QString());
// The user files folder of this program (the lookup with the names above).
QString user_files_folder();

// Whether a `Units` value means millimetres: anything but inch (also "in", "inches"; any case).
bool metric_units_value(const QString& units);

// The settings of Taperlay.ini that lay out and weigh a cone.
struct LayoutSettings {
  bool metric_units = true;        // Units: mm (default) or inch
  double density = kSteelDensity;  // Density in kg/dm³, when above 0
};
// Reads them from a settings file; a missing file or key gives the default.
LayoutSettings read_layout_settings(const QString& ini_path);
