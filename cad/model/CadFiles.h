// Readers and writers of the CDL, DXF and IGES files, free functions over elements and settings.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "cad/model/CadDrawSettings.h"
#include "geom/CadElements.h"

// Writers take the elements that are not deleted and lie on a visible layer. Writing to a
// file goes through a temporary file in the same folder, so that a failure leaves an
// existing file as it was; the file overloads return false with a reason in Error. Every
// line ends with CR LF. The stream overloads write the same bytes and return whether the
// stream took them.
//
// Readers accept LF and CR LF, read malformed numbers as 0, skip what they do not know,
// keep at most kMaxCadLineLength characters of a line and never throw for bad input. The
// file overloads return false, changing nothing, when the file cannot be opened. Elements
// enter through AddElement; the extents are recomputed at the end. Background is the
// canvas's background colour, which decides how DXF and CDL colour 0 (and CDL 15) read.

// ---- DXF (AutoCAD Drawing Exchange Format, ASCII) ----
// Points, lines, arcs and circles in an ENTITIES section; the file name is kept in
// cdl_filename. With dxf_header set, a HEADER section comes first: $ACADVER AC1009,
// $INSUNITS 4 (millimetres, metric_machine) or 1 (inches), $EXTMIN and $EXTMAX of what is
// written (0, 0, 0 when nothing is).
bool WriteDxf(const std::string& FileName, const TElements& Elements, TSettings& Settings,
              std::string* Error = nullptr);
bool WriteDxf(std::ostream& Out, const TElements& Elements, const TSettings& Settings);
// The entities of model space: LINE, ARC, CIRCLE, POINT, POLYLINE (VERTEX, SEQEND) and
// LWPOLYLINE (segments with a bulge as arcs), and INSERT: the block's entities moved, scaled
// and turned as the insert says (arrays too; blocks in blocks to 16 deep; entities on layer
// "0" and of colour BYBLOCK take the insert's). Paper space (group 67 = 1), tables and
// objects are passed over; $INSUNITS 4 or 1 in the header sets or clears metric_machine.
// Clears the elements first unless merge_cad is set. False, with the reason in Error, when
// the input fails or the inserts go too deep or make more than a million elements (what
// was read stays); when the file gave no element, Error says what it held instead.
bool ReadDxf(const std::string& FileName, TElements& Elements, TSettings& Settings,
             TAlphaColor Background, std::string* Error = nullptr);
bool ReadDxf(std::istream& In, TElements& Elements, TSettings& Settings, TAlphaColor Background,
             std::string* Error = nullptr);

// Colour under group code 62 for a LineColor, and the colour read for a code.
int32_t DxfColorCode(TAlphaColor Color);
TAlphaColor DxfColor(int32_t Code, TAlphaColor Background);

// ---- CDL, the canvas's own text format ----
// VIEW records for the defined view planes, then points, lines, arcs, circles, arrows,
// leaders and witness lines; the file name is kept in cdl_filename.
bool WriteCdl(const std::string& FileName, const TElements& Elements, TSettings& Settings,
              std::string* Error = nullptr);
bool WriteCdl(std::ostream& Out, const TElements& Elements, const TSettings& Settings);
// Clears the elements first unless merge_cad is set (which it then clears); stops early
// when abort2 is set, after clearing it at the start.
bool ReadCdl(const std::string& FileName, TElements& Elements, TSettings& Settings,
             TAlphaColor Background, std::string* Error = nullptr);
bool ReadCdl(std::istream& In, TElements& Elements, TSettings& Settings, TAlphaColor Background);

int32_t CdlColorIndex(TAlphaColor Color);
TAlphaColor CdlColor(int32_t Index, TAlphaColor Background);

// ---- IGES 5.3, fixed 80-column ASCII form ----
// Points (116), lines (110) and arcs (100); circles go as full arcs. The start record
// holds cdl_filename, which the file overload sets to FileName first; the global section
// has all 26 parameters, its unit millimetres (2, "2HMM") when metric_machine is set, else
// inches (1, "4HINCH"). A directory entry carries the layer as its level, form 0 and
// structure 0.
bool WriteIges(const std::string& FileName, const TElements& Elements, TSettings& Settings,
               std::string* Error = nullptr);
bool WriteIges(std::ostream& Out, const TElements& Elements, const TSettings& Settings);
// Points, lines and arcs; each directory entry finds its parameter data through its
// parameter pointer, and an entry's transformation matrix (124, chains of them too) is
// applied to it (an arc that it turns out of the XY plane, or makes an ellipse, comes as
// lines along it). The layer is the level, or for a level of 0 the form number (files
// written before the level was used). Clears the elements first unless merge_cad is set;
// sets metric_machine when the global section names millimetres.
bool ReadIges(const std::string& FileName, TElements& Elements, TSettings& Settings,
              std::string* Error = nullptr);
bool ReadIges(std::istream& In, TElements& Elements, TSettings& Settings);

int32_t IgesColorNumber(TAlphaColor Color);
TAlphaColor IgesColor(int32_t Number);
