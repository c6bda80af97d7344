#pragma once
// The reversible scrambler of secrets that the server keeps in its own files (the TLS key
// pass phrase in the control file, passwords of old users files). It only keeps a secret
// from being read at a glance; anyone with this program can undo it. Stateless; any thread.
#include <string>

namespace zelq::access {

// UTF-8 in, UTF-8 out; empty stays empty. The scrambled text holds only printable
// characters (no line break, no "="), so it fits a NAME=VALUE line.
std::string ScrambleText(const std::string& iText);
// The text back; empty when the input is not a scrambled text.
std::string UnscrambleText(const std::string& iText);
// False when the input is not a scrambled text (then oText is left empty).
bool TryUnscrambleText(const std::string& iText, std::string& oText);

}  // namespace zelq::access
