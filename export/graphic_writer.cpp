// SPDX-License-Identifier: Apache-2.0
#include "export/graphic_writer.h"

#include "export/drawing_markup.h"
#include "export/export_file.h"
#include "export/network_svg.h"
#include "export/network_vml.h"
#include "export/page_frame.h"

namespace varo {

// Wraps the network drawing in an HTML page, choosing the markup once from the path so that the
// head and the drawing agree.
Outcome WriteGraphic(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback) {
  const DrawingMarkup markup = DrawingMarkupFor(path);
  ExportFile file(path, ExportFile::Content::kText, feedback);
  file.Put(HtmlPageHead(HtmlEscape(adjusted.Network().title), markup));
  file.Put(HtmlTitleParagraph(""));
  if (markup == DrawingMarkup::kVml) {
    WriteNetworkVml(adjusted, 0.0, file);
  } else {
    // A drawing without elements adds no img here, leaving the head, title paragraph and tail.
    WriteNetworkImage(adjusted, file);
  }
  file.Put(HtmlPageTail());
  return file.Commit();
}

}  // namespace varo
