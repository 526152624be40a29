#include "export/graphic_writer.h"

#include "export/export_file.h"
#include "export/network_vml.h"
#include "export/page_frame.h"

namespace varo {

IoStatus WriteGraphic(CNetwork& network, const std::string& path, Launcher& launcher) {
  ExportFile file(path);
  file.Put(HtmlPageHead(HtmlEscape(network.title)));
  file.Put(HtmlTitleParagraph(""));
  WriteNetworkVml(network, 0.0, file);
  file.Put(HtmlPageTail());
  IoStatus status = file.Commit();
  if (status) launcher.Open(path);
  return status;
}

}  // namespace varo
