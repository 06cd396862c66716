// IGES files that Open CASCADE writes read in place: its arcs come with transformation matrices
// (entity 124) that put them where they belong, turned, seen from below, or standing upright.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <TopExp.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <cmath>
#include <filesystem>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "cad/model/CadFiles.h"
#include "cad/model/CadPlanar.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Open CASCADE writes about 10 significant digits.
constexpr double kTolerance = 1E-6;
// The tolerance grows with the radius: radius 4 allows 5E-6, while radius 250000 allows about
// 0.25.
double Tolerance(double Radius) { return kTolerance * (1 + Radius); }

struct Written {
  const char* what;
  TopoDS_Edge edge;
  bool upright = false;  // in a plane square to XY: read as lines along it
};

// The point at the middle of the edge's parameter range lies at the middle of the arc, so it tells
// the two sides of a circle apart.
gp_Pnt Mid(const TopoDS_Edge& e) {
  double f = 0, l = 0;
  const Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
  return c->Value((f + l) / 2);
}

// Coordinates 1 to 3 are the centre and 4 is the radius; the angle in degrees is turned into
// radians through kCadDegrees.
gp_Pnt At(const TElement& e, double degrees) {
  const double a = degrees / kCadDegrees;
  return gp_Pnt(e.Coord(1) + e.Coord(4) * std::cos(a), e.Coord(2) + e.Coord(4) * std::sin(a),
                e.Coord(3));
}

// The arc of the drawing against the edge: the same circle, the same two ends, the same side.
bool SameArc(const TElement& e, const TopoDS_Edge& edge, std::string& why) {
  double f = 0, l = 0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, f, l);
  const gp_Pnt a = curve->Value(f), b = curve->Value(l), m = Mid(edge);
  const double sa = e.Coord(5), ea = e.Coord(6);
  // The drawing's arc always runs counterclockwise from its start angle to its end angle.
  const double sweep = ArcSweep(kArcCounterClockwise, NormalizeAngle(sa), NormalizeAngle(ea));
  const gp_Pnt s = At(e, sa), t = At(e, sa + sweep), mid = At(e, sa + sweep / 2);
  const double near = Tolerance(e.Coord(4));
  // Coinciding edge ends mean a full circle, so the drawing's arc must then sweep 360 degrees.
  const bool closed = a.Distance(b) < near;
  // The ends may match in either order, so an edge that runs against the drawing's
  // counterclockwise direction, as one seen from below does, still matches.
  const bool ends = closed ? std::fabs(sweep - 360) < 1E-6
                           : (s.Distance(a) < near && t.Distance(b) < near) ||
                                 (s.Distance(b) < near && t.Distance(a) < near);
  // The midpoint check rejects the complementary arc, which has the same two ends.
  if (e.Etype() == code(ElementType::Arc) && ends && (closed || mid.Distance(m) < near))
    return true;
  why = "read as type " + std::to_string(e.Etype()) + " centre " + std::to_string(e.Coord(1)) +
        ", " + std::to_string(e.Coord(2)) + " radius " + std::to_string(e.Coord(4)) + " from " +
        std::to_string(sa) + " to " + std::to_string(ea);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: taperlay_occt_iges_files_read <work folder>\n";
    return 2;
  }
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
  std::filesystem::create_directories(argv[1]);
  const std::string file = std::string(argv[1]) + "/occt-arcs.igs";
  // `from` and `to` are radians on a circle whose plane has the normal `normal` and whose angle
  // zero points along `x`.
  const auto arc = [](gp_Pnt centre, gp_Dir normal, gp_Dir x, double r, double from, double to) {
    return BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(centre, normal, x), r), from, to).Edge();
  };
  const gp_Dir up(0, 0, 1), down(0, 0, -1), x(1, 0, 0);
  // The reader's elements are taken in this order, so the list order is the expected file order.
  const std::vector<Written> written = {
      {"a quarter arc moved to (50, 20)", arc({50, 20, 0}, up, x, 10, 0, kPi / 2)},
      {"a half arc turned by 90 degrees", arc({-30, 40, 0}, up, gp_Dir(0, 1, 0), 5, 0, kPi)},
      {"an arc seen from below", arc({0, 0, 0}, down, x, 7, 0.3, kPi / 2)},
      {"an arc seen from below, moved and turned",
       arc({200, -50, 5}, down, gp_Dir(0.6, 0.8, 0), 12, 0.5, 4)},
      {"a full circle", BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2({100, 0, 0}, up), 3)).Edge()},
      {"an arc of large radius", arc({1000, 2000, 0}, up, x, 250000, 0.1, 0.2)},
      {"an arc standing upright", arc({10, 10, 0}, gp_Dir(0, -1, 0), x, 4, 0, kPi / 2), true},
      {"a line", BRepBuilderAPI_MakeEdge(gp_Pnt(1, 2, 0), gp_Pnt(3, 4, 0)).Edge()},
  };
  // The controller has to be initialised before the writer is made; the file is written in
  // millimetres.
  IGESControl_Controller::Init();
  IGESControl_Writer writer("MM", 0);
  for (const Written& w : written) {
    const TopoDS_Shape shape = w.edge;
    writer.AddShape(shape);
  }
  writer.ComputeModel();
  if (!writer.Write(file.c_str())) {
    std::cout << file << ": Open CASCADE could not write the file\n";
    return 1;
  }

  TElements elements;
  TSettings settings;
  std::string error;
  if (!ReadIges(file, elements, settings, &error)) {
    std::cout << file << ": " << error << '\n';
    return 1;
  }
  bool ok = settings.metric_machine;
  if (!ok) std::cout << file << ": the unit does not read as millimetres\n";
  // `next` walks the read elements; an upright arc can take several of them.
  int32_t next = 0;
  for (const Written& w : written) {
    std::string why;
    bool same = false;
    TopoDS_Vertex first, last;
    TopExp::Vertices(w.edge, first, last);
    const gp_Pnt a = BRep_Tool::Pnt(first), b = BRep_Tool::Pnt(last);
    if (next >= elements.Count()) {
      why = "missing";
    } else if (w.upright) {
      // Lines along the arc, joined, from one end to the other.
      const gp_Circ circle = gp_Circ(gp_Ax2({10, 10, 0}, gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)), 4);
      const int32_t start = next;
      // A line belongs to the upright arc only when both of its ends lie on the arc's circle.
      const auto on_circle = [&](const TElement& e) {
        return e.Etype() == code(ElementType::Line) &&
               circle.Distance(gp_Pnt(e.Coord(1), e.Coord(2), e.Coord(3))) < kTolerance &&
               circle.Distance(gp_Pnt(e.Coord(4), e.Coord(5), e.Coord(6))) < kTolerance;
      };
      while (next < elements.Count() && on_circle(elements[next])) ++next;
      // Five lines or more are needed, so a single chord or a few are not taken for the arc.
      same = next - start > 4;
      // The circle lies in the plane y = 10, so joining is checked on x and z only, and by exact
      // equality.
      for (int32_t k = start + 1; same && k < next; ++k)
        same = elements[k].Coord(1) == elements[k - 1].Coord(4) &&
               elements[k].Coord(3) == elements[k - 1].Coord(6);
      if (same) {
        const TElement& s = elements[start];
        const TElement& t = elements[next - 1];
        // Unlike SameArc, the order here is fixed: the first line must start at the edge's first
        // vertex and the last line must end at its last.
        same = gp_Pnt(s.Coord(1), s.Coord(2), s.Coord(3)).Distance(a) < kTolerance &&
               gp_Pnt(t.Coord(4), t.Coord(5), t.Coord(6)).Distance(b) < kTolerance;
      }
      if (!same) why = std::to_string(next - start) + " lines not along the arc";
    } else if (elements[next].Etype() == code(ElementType::Line)) {
      const TElement& e = elements[next++];
      same = gp_Pnt(e.Coord(1), e.Coord(2), e.Coord(3)).Distance(a) < kTolerance &&
             gp_Pnt(e.Coord(4), e.Coord(5), e.Coord(6)).Distance(b) < kTolerance;
      if (!same) why = "the line is elsewhere";
    } else {
      // Every other element goes to SameArc even when it is not an arc, and SameArc then reports
      // the type that was read.
      same = SameArc(elements[next++], w.edge, why);
    }
    std::cout << file << ": " << w.what << (same ? " in place" : ": " + why) << '\n';
    ok = ok && same;
  }
  // Elements left over after the written edges count as a failure too.
  if (next != elements.Count()) {
    std::cout << file << ": " << elements.Count() << " elements, " << next << " expected\n";
    ok = false;
  }
  return ok ? 0 : 1;
}
