#include "zelq/client/Requests.h"

namespace zelq::client {

TLines LogonRequest(std::string_view iUser, std::string_view iPassword, std::string_view iDatabase) {
  return {"CONNECT", "USER=" + std::string(iUser), "PASSWORD=" + std::string(iPassword),
          "DATABASE=" + std::string(iDatabase)};
}

TLines EditPasswordRequest(std::string_view iOld, std::string_view iNew) {
  return {"EDIT PASSWORD", "OLD=" + std::string(iOld), "NEW=" + std::string(iNew)};
}

TLines DatabaseTreeRequest() {
  return {"SHOW DATABASE TREE", "TABLES=True", "DIMENSIONS=True", "CALCULATIONS=True", "SCRIPTS=True"};
}

TLines GetFileRequest(std::string_view iFile) { return {"GET FILE", "FILE=[" + std::string(iFile) + "]"}; }

TLines SetFileRequest(std::string_view iFile, std::string_view iText) {
  TLines lines{"SET FILE", "FILE=[" + std::string(iFile) + "]"};
  for (std::string& line : TextLines(iText)) lines.push_back("TEXT=" + std::move(line));
  return lines;
}

TLines CheckFileRequest(std::string_view iFile) { return {"CHECK FILE", "FILE=" + std::string(iFile)}; }

TLines SaveDatabaseRequest() { return {"SAVE DATABASE"}; }

TLines DeleteFilesRequest(const std::vector<std::string>& iFiles) {
  TLines lines{"DELETE FILE"};
  for (const std::string& f : iFiles) lines.push_back("FILE=[" + f + "]");
  return lines;
}

TLines RenameFileRequest(std::string_view iFile, std::string_view iName) {
  return {"RENAME FILE", "FILE=[" + std::string(iFile) + "]", "NAME=[" + std::string(iName) + "]"};
}

TFileNameCheck CheckFileName(std::string_view iName) {
  const auto first = iName.find_first_not_of(" \t");
  if (first == std::string_view::npos) return fnEmpty;
  const auto last = iName.find_last_not_of(" \t");
  for (const char c : iName)
    if (static_cast<unsigned char>(c) < 32 || c == 127 ||
        std::string_view("\"<>:/\\|?*").find(c) != std::string_view::npos)
      return fnInvalid;
  // The two names every folder holds stand for folders, never for a file.
  const std::string_view name = iName.substr(first, last - first + 1);
  return name == "." || name == ".." ? fnInvalid : fnOK;
}

TLines ShowFilesRequest(std::string_view iDirectory, bool iSubdirectories) {
  return {"SHOW FILES", "DIRECTORY=" + std::string(iDirectory),
          std::string("SUBDIRECTORIES=") + (iSubdirectories ? "True" : "False")};
}

std::vector<std::string> TextLines(std::string_view iText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < iText.size()) {
    auto end = iText.find('\n', start);
    if (end == std::string_view::npos) end = iText.size();
    std::string_view line = iText.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& iLines) {
  std::string text;
  for (const std::string& line : iLines) text += line + "\r\n";
  return text;
}

}  // namespace zelq::client
