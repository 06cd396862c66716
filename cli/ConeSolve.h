// One cone solved from its texts as the window's Calculate solves it, with its result and
// sheet drawings on canvases without a window.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cad/model/HeadlessCanvas.h"
#include "common/ConeData.h"
#include "common/DrawingLook.h"
#include "common/UserSettings.h"
#include "cone/BestNesting.h"
#include "cone/CalculationState.h"

struct SolvedCone {
  ConeData texts;
  LayoutSettings settings;  // the unit and the density the cone was solved with
  CalculationState state;
  HeadlessCanvas result{kResultCanvasWidth, kResultCanvasHeight};
  HeadlessCanvas sheet{kSheetCanvasWidth, kSheetCanvasHeight};
  // What the sheet layout has to say ("No Cones Defined"); the cone is solved all the same.
  std::vector<std::string> notes;
  // The best layouts when the texts ask for the best nesting (and there is a sheet); the
  // state's counts are then theirs.
  std::optional<nesting::BestLayouts> best;
};

// Names where a text came from, for messages: an option ("--A") or a data file's key.
using TextOrigin = std::function<QString(QString ConeData::*)>;

// Reads the texts as the window reads its fields, solves the cone and builds both drawings,
// each fitted into its canvas. False, with the window's own message, when the cone is
// refused; a text that is no expression is refused as "Bad number in <origin>".
// `settings` gives the unit the files say and the density a cone without its own is weighed
// with.
bool solve_cone_texts(const ConeData& texts, const TextOrigin& origin, SolvedCone& cone,
                      QString& message, const LayoutSettings& settings = {});
