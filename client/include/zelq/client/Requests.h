#pragma once
// The request lines that the clients send, built in one place so that every window and test
// sends the same bytes. Pure functions; any thread.
#include <string>
#include <string_view>
#include <vector>

namespace zelq::client {

using TLines = std::vector<std::string>;

// The log-on: values as stored, not bracketed.
TLines LogonRequest(std::string_view iUser, std::string_view iPassword, std::string_view iDatabase);
TLines EditPasswordRequest(std::string_view iOld, std::string_view iNew);
// The studio's database tree with tables, dimensions, calculations and scripts.
TLines DatabaseTreeRequest();
// iFile is the server path with its top directory ("Studio\Sales", "App\Start").
TLines GetFileRequest(std::string_view iFile);
// One TEXT= line per line of iText (CR LF or LF separated; a final line break adds no line).
TLines SetFileRequest(std::string_view iFile, std::string_view iText);
TLines ShowFilesRequest(std::string_view iDirectory, bool iSubdirectories);
// Whether a file exists (field "Exists"); the path as it stands, not bracketed.
TLines CheckFileRequest(std::string_view iFile);
TLines SaveDatabaseRequest();
// One bracketed FILE= line a file or folder, all in one request.
TLines DeleteFilesRequest(const std::vector<std::string>& iFiles);
// A file or folder takes a new name in its folder; both bracketed.
TLines RenameFileRequest(std::string_view iFile, std::string_view iName);

// A file name typed by the user into a save dialog (a worksheet below its folder, a local
// settings file): empty after trimming, holding a control character or one of " < > : / \ | ? *,
// or, trimmed, "." or "..", it may not be used. Folders are chosen in the dialog, never typed.
enum TFileNameCheck { fnOK, fnEmpty, fnInvalid };
TFileNameCheck CheckFileName(std::string_view iName);

// The lines of a worksheet text as SET FILE sends them, and the text that GET FILE's records
// give back (joined by CR LF, each line ended by one).
std::vector<std::string> TextLines(std::string_view iText);
std::string JoinTextLines(const std::vector<std::string>& iLines);

}  // namespace zelq::client
