#pragma once
// The studio's scheduler TIntScheduler: the records of a server table as read-only events in a
// calendar of seven views. One CONSOLIDATE RECORDS (no NULLS line) brings a record an event with
// a field per field item (the Fields collection of TIntSchedulerField); SchedulerFields names
// the items that give each event's start, finish, caption, location, text, colour and resource,
// SchedulerDateTime how their date texts are read. A change of either rebuilds the events from
// the last reply without a request; a field item renamed takes the roles naming it along.
//
// Setters act only outside reading; the frame's mkFrameLoaded then activates the scheduler.
// User-interface thread only; a request blocks it from sending to reply.
#include <QDialog>
#include <functional>
#include <optional>

#include "zelq/client/SchedulerLines.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/PickerTargets.h"
#include "zelq/model/SettingsHolder.h"
#include "zelq/schedule/Schedule.h"
#include "zelq/scheduler/SchedulerView.h"
#include "zelq/studio/DataView.h"
#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/print/Printing.h"

class QPushButton;
class QSlider;

namespace zelq::studio {

class TIntScheduler : public TDataView,
                      public model::IDirectValueSource,
                      public model::ISettingsHolder,
                      public model::IFieldTarget,
                      public model::INodeDropTarget,
                      public model::IExportable,
                      public model::IZoomable,
                      public model::IPrintable,
                      public widgets::IPrintPages {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource zelq::model::ISettingsHolder zelq::model::IFieldTarget
                   zelq::model::INodeDropTarget zelq::model::IExportable zelq::model::IZoomable zelq::model::IPrintable
                       zelq::widgets::IPrintPages)
public:
  TIntScheduler(const model::TComponentClass& iClass, QObject* iParent);

  QVariantList Fields() const { return Value("Fields").toList(); }
  const schedule::TSchedule& Events() const { return FEvents; }
  client::TSchedulerRoles Roles() const;

  // ---- what designers do ----
  // The new item's index.
  int AddField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  int CopyField(int iIndex, const QString& iCaption);
  void DeleteField(int iIndex);
  // The item or filter reference at iFrom put at iTo: one edit, no request; the events stay,
  // since the roles name items by caption. False when nothing moved.
  bool MoveField(int iFrom, int iTo);
  bool MoveFilter(int iFrom, int iTo);
  // The events as a table (.xlsx, .txt, .csv, .xml, .html): into iFile, or where the save
  // dialog says when iDialog and iFile is empty; a failure is shown when iDialog.
  bool Export(bool iDialog, const QString& iFile);
  void ExportWithDialog() override { Export(true, {}); }
  // ---- paper: the active view over the stretch it shows, under PrinterCaption and the
  // filters' lines ----
  std::unique_ptr<widgets::IPageSource> PrintPages() override;
  widgets::TPageSetup PrintSetup() const override { return TDataView::PrinterSetup(*this); }
  // The preview (with ZELQ_PRINT_TO set: that PDF, no window) in the page setup Printer holds;
  // the setup left there is stored back.
  bool Print() { return TDataView::PreviewPages(*this, PrintPages().get()); }
  // The pages as a PDF file without a dialog; a failure is shown.
  bool PDF(const QString& iFile, const QString& iOptions) {
    return TDataView::WritePdfPages(*this, PrintPages().get(), iFile, iOptions);
  }
  void PrintComponent(bool) override { Print(); }
  // The calendar a worksheet shows it in, which a print follows; the last one made.
  void SetShown(scheduler::TSchedulerView* iView) { FShown = iView; }
  // A calendar shows the events, the active view and the scales as the scheduler keeps them.
  void ShowIn(scheduler::TSchedulerView& ioView) const;
  // The zoom dialog for the day, Gantt or time grid view, else "Zoom not available for this
  // view.". ShowZoom shows it (modally unless a test says otherwise).
  void OpenZoom() override;
  std::function<void(QDialog&)> ShowZoom;
  // The events again from the last reply and the roles and date settings as they are now.
  void UpdateEvents();

  // ---- settings ----
  void LoadSettings(const client::TIniStore& iStore) override;
  void SaveSettings(client::TIniStore& ioStore) const override;

  // ---- the designer ----
  void Init(model::IDesignHost& iHost) override;
  // The table picker, the table's filters when iData, then the field picker.
  void AfterDrop(model::IDesignHost& iHost, bool iData) override;
  bool OpenEditor(model::IDesignHost& iHost) override;
  bool AcceptsDrop(const model::TDropSource& iSource) const override;
  // "Dimension", "Double" and "String" add a field, "Subtable" and "Table" set the table,
  // "Filter" adds the filter reference.
  bool DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) override;
  void AddField(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) override;
  bool ConnectPicked() override {
    Connect();
    return IsActive();
  }

  bool SetValue(const QString& iName, const QVariant& iValue) override;
  void Disconnect() override;
  // The filters its Filters and its fields' groups name.
  bool UsesFilter(const QString& iName) const override;
  bool RemoveFilter(const QString& iName) override;

  // ---- direct values over the result, whose fields are the items' captions ----
  client::TValue DirectValue(model::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override;
  client::TValue DirectRecord(const QString& iField, int iRecord) const override;
  client::TValue DirectRecordCount() const override;
  QStringList DirectFields(const QStringList& iKinds) const override;
  QString DirectTable() const override { return Table(); }
  void OpenDirect(model::TDirectTarget, const QString&, int, int) override {}

protected:
  bool CanConnect() override;
  std::vector<std::string> RequestLines() override;
  void AfterConnect() override { UpdateEvents(); }
  bool Reconnects(const QString& iName) const override;
  void AfterSet(const QString& iName, const QVariant& iOld) override;

private:
  std::vector<client::TBinding> Bindings() const;
  bool MoveQuietly(const QString& iCollection, int iFrom, int iTo);
  schedule::TSchedule FEvents;
  std::vector<int> FFields;  // each item's field in the last reply
  QPointer<scheduler::TSchedulerView> FShown;
};

// The calendar of a scheduler: its events, the view the worksheet makes active and the time
// scales it keeps.
class TSchedulerWidget : public scheduler::TSchedulerView {
  Q_OBJECT
public:
  TSchedulerWidget(TIntScheduler& iScheduler, QWidget* iParent);

private:
  void Take();
  QPointer<TIntScheduler> FScheduler;
};

// The zoom dialog TEditorSchedulerZoomForm ("Zoom"): one slider that sets the day view's time
// scale (positions 1 to 6: 60, 30, 15, 10, 6 and 5 minutes) or the Gantt or time grid view's
// unit width (10 to 1000), live; the first of the three that is active. Closing marks the
// worksheet modified once the slider changed it.
class TEditorSchedulerZoomForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorSchedulerZoomForm(QWidget* iParent);
  void LoadScheduler(TIntScheduler& iScheduler);
  QSlider* TrackBar;
  QPushButton* ButtonClose;

protected:
  void done(int iResult) override;

private:
  void TrackBarChange(int iPosition);
  QPointer<TIntScheduler> FScheduler;
  QString FView;  // the active zoomable view
  bool FModified = false;
  // What the slider does is one edit of the worksheet, from its first move to the close.
  std::optional<model::TFrameEdit> FEdit;
};

widgets::TKindDescriptor SchedulerKind(const widgets::TKindTable& iTable);
extern const char* const kSchedulerIntOptions;

}  // namespace zelq::studio
