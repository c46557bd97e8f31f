#pragma once
#include <string>
#include <string_view>

namespace folio::engine {

// Output file name of a file back-end from the document name: the extension of the last path
// component is cut, a name without a folder goes into the user's Documents folder, "." and the
// lower-cased extension are appended; with lSlash every "\" becomes "/". Both "/" and "\"
// separate folders. The result is still a DOS-style name; platform::resolvePath turns it into a
// host path.
// In a run a print queue started, the name's own full stops stay (queue_documents.h): the
// queue has made the job's title one safe component, and only the extension is appended.
std::string PARSENAME(std::string_view cName, std::string_view cExt, bool lSlash = false);

}  // namespace folio::engine
