// SPDX-License-Identifier: Apache-2.0
#include "export/landxml_writer.h"

#include <cmath>
#include <ctime>
#include <numbers>
#include <pugixml.hpp>
#include <sstream>

#include "core/version.h"
#include "export/export_file.h"
#include "export/result_features.h"
#include "export/round_trip_number.h"

namespace varo {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr std::size_t kItemsPerCheck = 4096;

std::string SetupId(const CStation& station) { return "setup-" + std::to_string(station.index); }

// The date and time of writing, as the root element states them (UTC).
void Stamp(pugi::xml_node root) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
  std::strftime(time, sizeof time, "%H:%M:%S", &utc);
  root.append_attribute("date") = date;
  root.append_attribute("time") = time;
}

void SetNumber(pugi::xml_node node, const char* name, double value) {
  node.append_attribute(name) = RoundTripText(value).c_str();
}

// "N E [H]" of a placed point, "" for one with a height only.
std::string Coordinates(const PointFeature& p) {
  if (!p.placed || !std::isfinite(p.x) || !std::isfinite(p.y)) return {};
  std::string text = RoundTripText(p.x);
  text.append(" ").append(RoundTripText(p.y));
  if ((p.heighted || p.height) && std::isfinite(p.h)) text.append(" ").append(RoundTripText(p.h));
  return text;
}

}  // namespace

Outcome WriteLandXml(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback) {
  const Outcome cancelled = Outcome::Failure(Ending::kCancelled, path);
  const CNetwork& network = adjusted.Network();
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child("LandXML");
  root.append_attribute("xmlns") = kLandXmlNamespace;
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xsi:schemaLocation") =
      "http://www.landxml.org/schema/LandXML-1.2 http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd";
  root.append_attribute("version") = "1.2";
  Stamp(root);
  pugi::xml_node metric = root.append_child("Units").append_child("Metric");
  metric.append_attribute("linearUnit") = "meter";
  metric.append_attribute("areaUnit") = "squareMeter";
  metric.append_attribute("volumeUnit") = "cubicMeter";
  metric.append_attribute("angularUnit") = "decimal degrees";
  metric.append_attribute("directionUnit") = "decimal degrees";
  pugi::xml_node application = root.append_child("Application");
  application.append_attribute("name") = "Varo";
  application.append_attribute("manufacturer") = "Varo developers";
  application.append_attribute("version") = kVersionText;

  pugi::xml_node points = root.append_child("CgPoints");
  points.append_attribute("name") = network.title.c_str();
  std::size_t count = 0;
  for (const PointFeature& p : PointFeatures(adjusted)) {
    if (++count % kItemsPerCheck == 0 && feedback.IsCancelled()) return cancelled;
    if (!p.placed && !p.heighted) continue;
    pugi::xml_node point = points.append_child("CgPoint");
    point.append_attribute("name") = p.station->name.c_str();
    point.append_attribute("code") = PointKindName(p);
    point.append_attribute("state") = "existing";
    point.text() = Coordinates(p).c_str();
  }

  // The observations as the field book holds them, station by station.
  bool planar = false;
  bool levelling = false;
  for (const CStation& s : network.Stations()) {
    planar = planar || !s.directions.empty();
    levelling = levelling || !s.levellings.empty();
  }
  if (planar || levelling) {
    pugi::xml_node survey = root.append_child("Survey");
    survey.append_child("SurveyHeader").append_attribute("name") = network.title.c_str();
    for (const CStation& s : network.Stations()) {
      if (s.directions.empty() && s.levellings.empty()) continue;
      pugi::xml_node setup = survey.append_child("InstrumentSetup");
      setup.append_attribute("id") = SetupId(s).c_str();
      setup.append_attribute("stationName") = s.name.c_str();
      setup.append_attribute("instrumentHeight") = "0";
      setup.append_child("InstrumentPoint").append_attribute("pntRef") = s.name.c_str();
    }
    const auto group = [&](const char* id, bool level) {
      pugi::xml_node observations = survey.append_child("ObservationGroup");
      observations.append_attribute("id") = id;
      for (const CStation& s : network.Stations()) {
        if (++count % kItemsPerCheck == 0 && feedback.IsCancelled()) return false;
        for (const CObservation& o : level ? s.levellings : s.directions) {
          // A distance or height difference copied to the other end of its
          // line is not a second observation; a direction read there is.
          const bool direction = !level && !o.noDirection;
          const bool distance = !o.enteredAtTarget && (level || o.distance > 0);
          if (!direction && !distance) continue;
          pugi::xml_node raw = observations.append_child("RawObservation");
          raw.append_attribute("setupID") = SetupId(s).c_str();
          raw.append_attribute("targetHeight") = "0";
          if (level) {
            SetNumber(raw, "vertDistance", o.direction);  // end − start
            SetNumber(raw, "horizDistance", o.distance);  // the line's length as entered
          } else {
            if (direction) SetNumber(raw, "horizAngle", o.direction * kDegreesPerRadian);
            if (distance) SetNumber(raw, "horizDistance", o.distance);
          }
          raw.append_child("TargetPoint").append_attribute("pntRef") = o.target->name.c_str();
        }
      }
      return true;
    };
    if (planar && !group("planar", false)) return cancelled;
    if (levelling && !group("levelling", true)) return cancelled;
  }

  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  ExportFile file(path, ExportFile::Content::kBytes, feedback);
  file.Put(text.str());
  return file.Commit();
}

}  // namespace varo
