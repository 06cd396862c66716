// Our IGES files in Open CASCADE: every entity loads without a warning about its form or the global
// section, on its layer as the level, and becomes a shape in its drawing place at the size the
// file's unit gives (a 1000 x 2000 sheet spans 1000 x 2000 mm, or inches with Units=inch).
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <XSControl_WorkSession.hxx>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <gp_Pnt.hxx>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One element of the drawing, as the exporter lists it.
struct TListed {
  std::string Kind;
  int Layer = 0;
  std::vector<double> C;
};

struct TListing {
  double Scale = 1;  // Open CASCADE works in millimetres
  std::vector<TListed> Elements;
};

TListing ReadListing(const std::string& File) {
  TListing l;
  std::ifstream in(File);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string kind;
    f >> kind;
    if (kind == "UNITS") {
      std::string units;
      f >> units;
      l.Scale = units == "INCH" ? 25.4 : 1;
      continue;
    }
    if (kind == "PATTERNS") continue;
    TListed e{kind, 0, {}};
    int colour = 0;
    f >> e.Layer >> colour;
    for (double c; f >> c;) e.C.push_back(c);
    l.Elements.push_back(e);
  }
  return l;
}

constexpr double kDegrees = 57.2957795131;
// Four decimals are written, then scaled to millimetres.
constexpr double kTolerance = 2E-4 * 25.4;

bool Near(const gp_Pnt& p, double x, double y, double z, double Scale) {
  return p.Distance(gp_Pnt(x * Scale, y * Scale, z * Scale)) < kTolerance;
}

// The end points an element of the listing has, in millimetres.
std::vector<gp_Pnt> Ends(const TListed& e, double s) {
  const auto& c = e.C;
  if (e.Kind == "POINT") return {gp_Pnt(c[0] * s, c[1] * s, c[2] * s)};
  if (e.Kind == "LINE")
    return {gp_Pnt(c[0] * s, c[1] * s, c[2] * s), gp_Pnt(c[3] * s, c[4] * s, c[5] * s)};
  const double sa = e.Kind == "CIRCLE" ? 0 : c[4], ea = e.Kind == "CIRCLE" ? 0 : c[5];
  return {gp_Pnt((c[0] + c[3] * std::cos(sa / kDegrees)) * s,
                 (c[1] + c[3] * std::sin(sa / kDegrees)) * s, c[2] * s),
          gp_Pnt((c[0] + c[3] * std::cos(ea / kDegrees)) * s,
                 (c[1] + c[3] * std::sin(ea / kDegrees)) * s, c[2] * s)};
}

bool Check(const std::string& Folder, const std::string& Name) {
  const std::string path = Folder + "/" + Name + ".igs";
  const TListing listing = ReadListing(Folder + "/" + Name + ".txt");
  IGESControl_Reader reader;
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
    std::cout << path << ": Open CASCADE could not read the file\n";
    return false;
  }
  bool ok = true;
  // Messages by text with how often they came; fails on an entity lose that entity.
  std::map<std::string, int> messages;
  int entity_fails = 0, global_fails = 0, warnings = 0;
  const Interface_CheckIterator checks = reader.WS()->ModelCheckList();
  for (checks.Start(); checks.More(); checks.Next()) {
    const Handle(Interface_Check)& c = checks.Value();
    (checks.Number() > 0 ? entity_fails : global_fails) += c->NbFails();
    warnings += c->NbWarnings();
    for (int i = 1; i <= c->NbFails(); ++i) ++messages[std::string("fail: ") + c->CFail(i)];
    for (int i = 1; i <= c->NbWarnings(); ++i)
      ++messages[std::string("warning: ") + c->CWarning(i)];
  }
  int form_warnings = 0;
  for (const auto& [text, count] : messages) {
    std::cout << path << ": " << count << " x " << text << '\n';
    if (text.find("Form") != std::string::npos) form_warnings += count;
  }
  if (entity_fails || global_fails || form_warnings) ok = false;

  // Entities in the file, by type.
  // Entities in the file, by type, and each element's level.
  int points = 0, lines = 0, arcs = 0, levels = 0;
  const Handle(IGESData_IGESModel) model = reader.IGESModel();
  for (int i = 1; i <= model->NbEntities(); ++i) {
    const Handle(IGESData_IGESEntity) entity = model->Entity(i);
    const int type = entity->TypeNumber();
    if (type != 116 && type != 110 && type != 100) continue;
    const size_t k = static_cast<size_t>(points + lines + arcs);
    points += type == 116;
    lines += type == 110;
    arcs += type == 100;
    if (k < listing.Elements.size() && entity->Level() == listing.Elements[k].Layer)
      ++levels;
    else if (k < listing.Elements.size() && k - static_cast<size_t>(levels) < 3)
      std::cout << path << ": entity " << i << " on level " << entity->Level() << ", layer "
                << listing.Elements[k].Layer << '\n';
  }
  if (levels != static_cast<int>(listing.Elements.size())) ok = false;
  int want_points = 0, want_lines = 0, want_arcs = 0;
  for (const TListed& e : listing.Elements) {
    want_points += e.Kind == "POINT";
    want_lines += e.Kind == "LINE";
    want_arcs += e.Kind == "ARC" || e.Kind == "CIRCLE";
  }
  if (points != want_points || lines != want_lines || arcs != want_arcs) {
    std::cout << path << ": " << points << " points, " << lines << " lines, " << arcs
              << " arcs; the drawing has " << want_points << ", " << want_lines << ", " << want_arcs
              << '\n';
    ok = false;
  }

  // Shapes made of them, in file order: vertices for points, edges for lines and arcs.
  reader.TransferRoots();
  const int shapes = reader.NbShapes();
  if (shapes != static_cast<int>(listing.Elements.size())) {
    std::cout << path << ": " << shapes << " shapes from " << listing.Elements.size()
              << " elements\n";
    ok = false;
  }
  int placed = 0;
  // The sheet outlines (layer 4) as Open CASCADE has them, in millimetres.
  double sheet_min[2] = {1E300, 1E300}, sheet_max[2] = {-1E300, -1E300};
  for (int i = 1; i <= shapes && i <= static_cast<int>(listing.Elements.size()); ++i) {
    const TopoDS_Shape shape = reader.Shape(i);
    const TListed& e = listing.Elements[static_cast<size_t>(i - 1)];
    const std::vector<gp_Pnt> ends = Ends(e, listing.Scale);
    bool same = false;
    if (e.Kind == "POINT" && shape.ShapeType() == TopAbs_VERTEX) {
      same = BRep_Tool::Pnt(TopoDS::Vertex(shape)).Distance(ends[0]) < kTolerance;
    } else if (e.Kind != "POINT" && shape.ShapeType() == TopAbs_EDGE) {
      const TopoDS_Edge edge = TopoDS::Edge(shape);
      TopoDS_Vertex first, last;
      TopExp::Vertices(edge, first, last);
      const gp_Pnt a = BRep_Tool::Pnt(first), b = BRep_Tool::Pnt(last);
      double f = 0, l = 0;
      const GeomAdaptor_Curve curve(BRep_Tool::Curve(edge, f, l));
      const GeomAbs_CurveType want = e.Kind == "LINE" ? GeomAbs_Line : GeomAbs_Circle;
      same = curve.GetType() == want && a.Distance(ends[0]) < kTolerance &&
             b.Distance(ends[1]) < kTolerance;
      if (e.Layer == 4)
        for (const gp_Pnt& p : {a, b}) {
          sheet_min[0] = std::min(sheet_min[0], p.X());
          sheet_min[1] = std::min(sheet_min[1], p.Y());
          sheet_max[0] = std::max(sheet_max[0], p.X());
          sheet_max[1] = std::max(sheet_max[1], p.Y());
        }
      if (same && want == GeomAbs_Circle)
        same = std::fabs(curve.Circle().Radius() - e.C[3] * listing.Scale) < kTolerance &&
               Near(curve.Circle().Location(), e.C[0], e.C[1], e.C[2], listing.Scale);
    }
    if (same) {
      ++placed;
    } else if (placed + 5 > i) {  // the first few differences are enough to see
      std::cout << path << ": shape " << i << " is not the " << e.Kind << " of the drawing\n";
    }
  }
  if (placed != static_cast<int>(listing.Elements.size())) ok = false;
  std::cout << path << ": " << points << " points, " << lines << " lines, " << arcs << " arcs; "
            << shapes << " shapes, " << placed << " in place, " << levels
            << " on their layer's level; " << entity_fails << " load fails on entities, "
            << global_fails << " on the global section, " << warnings << " warnings, "
            << form_warnings << " about forms\n";
  if (Name == "sheet") {
    // The sheet as entered (1000 x 2000, left of x = 0) and turned (2000 x 1000, right of it).
    const double s = listing.Scale;
    const bool spans = std::fabs(sheet_min[0] + 1000 * s) < kTolerance &&
                       std::fabs(sheet_max[0] - 2000 * s) < kTolerance &&
                       std::fabs(sheet_min[1]) < kTolerance &&
                       std::fabs(sheet_max[1] - 2000 * s) < kTolerance;
    std::cout << path << ": the sheets span " << sheet_min[0] << " .. " << sheet_max[0] << " x "
              << sheet_min[1] << " .. " << sheet_max[1] << " mm\n";
    if (!spans) ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: taperlay_occt_iges_check <export folder>\n";
    return 2;
  }
  // Open CASCADE's own trace is not what this check reports.
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
  const bool result = Check(argv[1], "result");
  const bool sheet = Check(argv[1], "sheet");
  return result && sheet ? 0 : 1;
}
