// Errors of compiling and running a script. The engine throws TScriptError internally and hands
// it to the host as the last error of Compile or Run; host functions throw it (or any
// std::exception) to end the run with a run-time error.
#pragma once

#include <stdexcept>
#include <string>

namespace zelq::script {

class TScriptError : public std::runtime_error {
public:
  explicit TScriptError(const std::string& iMessage) : std::runtime_error(iMessage) {}
  TScriptError(const std::string& iMessage, int iRow, int iColumn)
      : std::runtime_error(iMessage), FRow(iRow), FColumn(iColumn) {}

  // 1-based row and column of the source position; 0 while no position is known yet.
  int Row() const noexcept { return FRow; }
  int Column() const noexcept { return FColumn; }
  bool HasPosition() const noexcept { return FRow > 0; }
  void SetPosition(int iRow, int iColumn) noexcept { FRow = iRow; FColumn = iColumn; }

private:
  int FRow = 0;
  int FColumn = 0;
};

}  // namespace zelq::script
