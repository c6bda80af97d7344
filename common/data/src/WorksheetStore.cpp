/*
 * Loads a frame from a text file on the server and saves it back. Loading runs the request, parses
 * the returned lines into the frame, lets the caller's steps finish it and then tells listeners by
 * local messages; on failure it returns false. The frame counts as loading until just before the
 * last message, so a new early exit has to clear the flag as the present ones do.
 */
#include "zelq/data/WorksheetStore.h"

#include <QRegularExpression>

#include "zelq/client/Requests.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"

namespace zelq::data {

using namespace zelq::model;

bool LoadFrameFile(TFrame& ioFrame, const QString& iServerPath, client::TConnection& iConnection,
                   client::IRequestRunner& iRunner, IUserPrompt* iPrompt, const TLoadSteps& iSteps) {
  ioFrame.SetLoading(true);
  client::TCommand command(iConnection, true);
  command.Input() = client::GetFileRequest(iServerPath.toStdString());
  if (!iRunner.Run(command, true)) {
    ioFrame.SetLoading(false);
    return false;
  }
  const client::TCommandTable& table = command.Table();
  const int field = table.FindIndex("Text");
  if (field < 0) {
    ioFrame.SetLoading(false);
    return false;
  }
  std::vector<std::string> lines;
  for (int r = 0; r < table.RecordCount(); ++r) lines.push_back(table.Value(r, field).AsString());
  // A reply without records is no failure: the text is not parsed, and the steps below still run.
  if (!lines.empty()) {
    // The name in the file is taken over only by a frame without children, and only if the caller
    // agrees.
    if (iSteps.AdoptName && ioFrame.Children().empty()) {
      static const QRegularExpression head("^\\s*object\\s+(Frame_[0-9A-F]{32})\\s*:");
      const auto match = head.match(QString::fromStdString(lines.front()));
      if (match.hasMatch() && iSteps.AdoptName(match.captured(1))) ioFrame.SetName(match.captured(1));
    }
    QString error;
    if (!ioFrame.FromTextBytes(client::JoinTextLines(lines), &error)) {
      if (iPrompt) iPrompt->ShowMessage(LnStr("Error loading components."));
      ioFrame.SetLoading(false);
      return false;
    }
  }
  if (iSteps.Prepare) iSteps.Prepare(ioFrame);
  if (iSteps.LoadSettings && ioFrame.Value("LoadSaveSettings").toBool()) iSteps.LoadSettings(ioFrame);
  SendLocalMessage(mkFilterSync, &ioFrame);
  SendLocalMessage(mkFrameLoaded, &ioFrame);
  if (const QStringList charts = ioFrame.Registry().ClassesWith(&TComponentClass::ChartsNotice);
      iSteps.UpdateCharts && !charts.isEmpty())
    SendLocalMessageEx(mkUpdateCharts, &ioFrame, {}, charts);
  // Cleared before the last message, so its receivers find a frame that is no longer loading.
  ioFrame.SetLoading(false);
  SendLocalMessageEx(mkDirectRefresh, &ioFrame, {}, iSteps.DirectRefreshClasses);
  return true;
}

bool SaveFrameFile(TFrame& iFrame, const QString& iServerPath, client::TConnection& iConnection,
                   client::IRequestRunner& iRunner, IUserPrompt*) {
  client::TCommand command(iConnection, true);
  command.Input() = client::SetFileRequest(iServerPath.toStdString(), iFrame.ToText().toStdString());
  return iRunner.Run(command, true);
}

}  // namespace zelq::data
