#pragma once
// The click actions' host of a program's main window (ButtonActions.h): worksheets open, close
// and refresh through its tabs, the program closes with the window, printing goes to the
// window's printing, and the pickers and SHOW ITEM ask the window's server with its prompt. While
// it lives it is the program's picker context too (PickerCore.h), for the pickers the inspector
// and the designer open. The program's own settings dialogs and refresh are handed in.
// User-interface thread only.
#include "Button/ButtonActions.h"
#include "zelq/widgets/Shell.h"

namespace zelq::components {

class TShellActionHost : public TActionHost {
  Q_OBJECT
public:
  TShellActionHost(widgets::TProgram iProgram, widgets::TShellWindow& iWindow, bool iPhone);
  ~TShellActionHost() override;
  bool Phone() const override { return FPhone; }
  pickers::TPickerContext Pickers() const override;
  bool OpenWorksheet(const QString& iFile) override;
  bool CloseAllWorksheets() override;
  void CloseWorksheet() override;
  void ExitProgram() override;
  void Refresh() override;
  void OpenSettingsDialog(model::TFrame& iFrame, bool iLoad) override;
  void PrintWorksheet(model::TFrame& iFrame) override;

  std::function<void()> OnRefresh;
  std::function<void(model::TFrame&, bool)> OnSettings;  // iLoad: the open dialog, else the save one

private:
  widgets::TShellWindow& FWindow;
  bool FPhone;
  const client::IRequestRunner* FRunner;
};

}  // namespace zelq::components
