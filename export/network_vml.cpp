#include "export/network_vml.h"

#include <cmath>
#include <initializer_list>

#include "core/angles.h"
#include "export/page_frame.h"
#include "export/vml_fragments.h"

namespace varo {

namespace {

constexpr double kBoxWidthPt = 450.0;
constexpr double kBoxHeightPt = 500.0;
// The larger extent is drawn this long; a wide network gets less so that it
// keeps clear of the box's sides.
constexpr double kTallDrawingPt = 450.0;
constexpr double kWideDrawingPt = 400.0;
constexpr double kWideAspect = 0.9;  // east extent / north extent above which a network is wide
constexpr double kStrokeOffsetPt = 2.0;  // each stroke of a control side from the centre line
constexpr double kLargestEllipsePt = 20.0;

struct Extent {
  double minX = 0.0, maxX = 0.0;  // north, metres
  double minY = 0.0, maxY = 0.0;  // east, metres
  double maxE = 0.0;              // largest semi-major axis, centimetres
};

// The first located station seeds the extent and the others widen it. A
// station without planar coordinates (a benchmark of a levelling network
// read into the same window, listed first because its height is known) would
// otherwise put its (0, 0) into the extent and shrink the whole network to a
// dot; only when no station is located does the first station seed it.
const CStation& ExtentSeed(const CNetwork& network) {
  for (const CStation& s : network.Stations())
    if (s.hasApproxXY) return s;
  return *network.Stations().begin();
}

Extent MeasureExtent(const CNetwork& network) {
  Extent e;
  const CStation& first = ExtentSeed(network);
  e.minX = e.maxX = first.coord.x;
  e.minY = e.maxY = first.coord.y;
  e.maxE = first.ellipseE;
  for (const CStation& s : network.Stations()) {
    if (!s.hasApproxXY) continue;
    if (s.ellipseE > e.maxE) e.maxE = s.ellipseE;
    if (s.coord.x > e.maxX) e.maxX = s.coord.x;
    if (s.coord.x < e.minX) e.minX = s.coord.x;
    if (s.coord.y > e.maxY) e.maxY = s.coord.y;
    if (s.coord.y < e.minY) e.minY = s.coord.y;
  }
  return e;
}

// Writes plotX and plotY of every station; false when the extent gives no
// scale and the stations were put at the centre of the box.
bool PlaceStations(CNetwork& network, const Extent& e) {
  const double dX = e.maxX - e.minX;
  const double dY = e.maxY - e.minY;
  const double drawingPt = dY / dX > kWideAspect ? kWideDrawingPt : kTallDrawingPt;
  const double d = dX > dY ? dX : dY;
  const double f = 1 / d;
  const bool scalable = d > 0 && std::isfinite(d) && std::isfinite(f);
  const double marginX = (kBoxHeightPt - drawingPt * f * dX) * 0.5;
  const double marginY = (kBoxWidthPt - drawingPt * f * dY) * 0.5;
  for (CStation& s : network.Stations()) {
    if (scalable) {
      s.plotY = kBoxHeightPt - (s.coord.x - e.minX) * f * drawingPt - marginX;
      s.plotX = (s.coord.y - e.minY) * f * drawingPt + marginY;
    } else {
      s.plotY = kBoxHeightPt * 0.5;
      s.plotX = kBoxWidthPt * 0.5;
    }
  }
  return scalable;
}

bool AllFinite(std::initializer_list<double> values) {
  for (const double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Calls visit(S, T) for every planar observation, S the observing station
// and T its target, in list order.
template <typename Visit>
void ForEachSighting(CNetwork& network, Visit visit) {
  for (CStation& s : network.Stations())
    for (const CObservation& node : s.directions)
      if (node.target != nullptr) visit(s, *node.target);
}

void WriteLines(CNetwork& network, double topPt, TextSink& out) {
  ForEachSighting(network, [&](const CStation& s, const CStation& t) {
    if (!AllFinite({s.plotX, s.plotY + topPt, t.plotX, t.plotY + topPt})) return;
    if (s.isKnownXY && t.isKnownXY) {
      const double normal = Azimuth(s.plotX, s.plotY, t.plotX, t.plotY) + kHalfPi;
      const double c = kStrokeOffsetPt * std::cos(normal);
      const double sn = kStrokeOffsetPt * std::sin(normal);
      out.Put(VmlLine(s.plotX + c, s.plotY + sn + topPt, t.plotX + c, t.plotY + sn + topPt));
      out.Put(VmlLine(s.plotX - c, s.plotY + topPt - sn, t.plotX - c, t.plotY + topPt - sn));
    } else {
      out.Put(VmlLine(s.plotX, s.plotY + topPt, t.plotX, t.plotY + topPt));
    }
  });
}

void WriteMarks(CNetwork& network, double topPt, double inverseMaxECm, TextSink& out) {
  ForEachSighting(network, [&](const CStation&, const CStation& t) {
    const double x = t.plotX;
    const double y = t.plotY + topPt;
    if (!AllFinite({x, y})) return;
    if (t.isKnownXY) {
      out.Put(VmlKnownMark(x, y));
      return;
    }
    const double a = inverseMaxECm * t.ellipseE * kLargestEllipsePt;
    const double b = inverseMaxECm * t.ellipseF * kLargestEllipsePt;
    if (inverseMaxECm > 0 && AllFinite({a, b, t.ellipseAzimuth}))
      out.Put(VmlEllipse(x, y, t.ellipseAzimuth, a, b));
    out.Put(VmlPointMark(x, y));
  });
}

void WriteLabels(CNetwork& network, double topPt, TextSink& out) {
  ForEachSighting(network, [&](const CStation&, const CStation& t) {
    if (!AllFinite({t.plotX, t.plotY + topPt})) return;
    out.Put(VmlLabel(t.plotX, t.plotY + topPt, HtmlEscape(t.name)));
  });
}

}  // namespace

void WriteNetworkVml(CNetwork& network, double topPt, TextSink& out) {
  if (!network.HasStations()) return;
  const Extent extent = MeasureExtent(network);
  const bool scalable = PlaceStations(network, extent);
  // E and F are scaled by 1 / largest E, so that the largest ellipse is drawn
  // kLargestEllipsePt long.
  const double ellipseScale = 1 / extent.maxE;
  const bool ellipses = scalable && extent.maxE > 0 && std::isfinite(ellipseScale);
  WriteLines(network, topPt, out);
  WriteMarks(network, topPt, ellipses ? ellipseScale : 0.0, out);
  WriteLabels(network, topPt, out);
}

std::string BuildNetworkVml(CNetwork& network, double top) {
  StringSink text;
  WriteNetworkVml(network, top, text);
  return text.text;
}

}  // namespace varo
