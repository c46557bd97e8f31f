#include "engine/parsename.h"

#include <algorithm>
#include <cctype>

#include "engine/queue_documents.h"
#include "platform/folders.h"

namespace folio::engine {

std::string PARSENAME(std::string_view cName, std::string_view cExt, bool lSlash) {
  std::string ext(cExt);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

  // Only the file's own extension goes: a full stop in a folder name is part of the folder.
  std::string name(cName);
  size_t lastSeparator = name.find_last_of("\\/");
  size_t componentStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
  size_t dot = name.find('.', componentStart);
  if (dot != std::string::npos && !queueRun()) name.erase(dot);

  if (lastSeparator == std::string::npos) name = platform::documentsFolder() + "/" + name;
  name += '.';
  name += ext;
  if (lSlash) std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace folio::engine
