/*
 * Checks how a schedule reads reply records and whether its range query finds the right events.
 * The reading tests build a table of texts with Reply, whose columns line up with AllRoles, and
 * pass it through Load with settings from ReadingSettings. The range test hands its events
 * straight to Assign and compares EventsIn with a plain walk over the sorted events.
 */
#include <QDate>
#include <QLocale>
#include <QTest>
#include <random>

#include "zelq/base/DayNumber.h"
#include "zelq/schedule/Schedule.h"

using namespace zelq;
using schedule::TSchedule;
using schedule::TScheduleEvent;

namespace {

double Day(const char* iText) {
  double d = 0;
  base::TryTextToDateTime(iText, d);
  return d;
}

std::string Text(double iTime) { return base::DateToText(iTime) + " " + base::TimeToText(iTime); }

// Fields Start, Finish, Caption, Location, Text, Color, Resource.
client::TCommandTable Reply(const std::vector<std::vector<std::string>>& iRecords) {
  // Values are matched to fields by position, so each record lists its seven texts in the order of
  // the names below.
  client::TCommandTable t;
  for (const char* f : {"Start", "Finish", "Caption", "Location", "Text", "Color", "Resource"})
    t.AddField({f, client::ftString});
  for (const auto& r : iRecords) {
    client::TValueArray values;
    for (const auto& v : r) values.emplace_back(v);
    t.AddRecord(values);
  }
  return t;
}

// The numbers follow the member order of TScheduleRoles, which is also the column order of Reply;
// a change to either has to be made here too.
schedule::TScheduleRoles AllRoles() { return {0, 1, 2, 3, 4, 5, 6}; }

}  // namespace

class ScheduleTest : public QObject {
  Q_OBJECT
private slots:
  // Start and finish texts as the scheduler's date settings read them; a record either text
  // of which cannot be read is left out.
  void DatesAreReadWithTheSchedulersSettings() {
    struct TCase {
      const char *DateSeparator, *DateFormat, *Start, *Finish;
      const char* Read;  // the start, or "" for a record left out
    };
    // In the "12:30 am" case the finish has no time and so lies at midnight, before the start;
    // Load swaps the two, and the start read is 00:00, not 00:30. The "//" case shows that only
    // the first character of a separator counts.
    const TCase cases[] = {
        {".", "DD.MM.YYYY", "24.12.2019 18:00:00", "24.12.2019 19:00", "2019-12-24 18:00:00"},
        {"-", "YYYY-MM-DD", "2019-12-24", "2019-12-24", "2019-12-24 00:00:00"},
        {"/", "MM/DD/YYYY", "12/24/2019 6:00 PM", "12/24/2019 7:00 PM", "2019-12-24 18:00:00"},
        {"/", "MM/DD/YYYY", "12/24/2019 12:30 am", "12/24/2019", "2019-12-24 00:00:00"},
        {"//", "DD/MM/YY", "24/12/19 06:00", "24/12/19 07:00", "2019-12-24 06:00:00"},
        {".", "DD.MM.YYYY", "2019-12-24", "2019-12-24", ""},        // another separator
        {".", "DD.MM.YYYY", "30.02.2020 10:00", "01.03.2020", ""},  // no such day
        {".", "DD.MM.YYYY", "24.12.2019 24:00", "25.12.2019", ""},
        {".", "DD.MM.YYYY", "24.12.2019 13:00 PM", "25.12.2019", ""},
        {".", "DD.MM.YYYY", "24.12.2019", "soon", ""},
        {"-", "YYYY-MM-DD", "", "2019-12-24", ""},
    };
    for (const TCase& c : cases) {
      // The time settings are the same for all cases, so the outcome does not hang on the system's
      // time format.
      schedule::TDateTimeTexts texts{c.DateSeparator, c.DateFormat, ":", "HH:MM:SS"};
      TSchedule s;
      s.Load(Reply({{c.Start, c.Finish, "x", "", "", "", ""}}), AllRoles(), schedule::ReadingSettings(texts));
      if (*c.Read == 0) {
        QVERIFY2(s.Empty(), c.Start);
      } else {
        // QCOMPARE leaves the test function when it fails, so Events()[0] is reached only when
        // there is an event.
        QCOMPARE(s.Events().size(), 1u);
        QCOMPARE(Text(s.Events()[0].Start), std::string(c.Read));
      }
    }
    // Two numbers are a day and a month of this year, in the format's order.
    TSchedule s;
    s.Load(Reply({{"5.3 10:00", "5.3 11:00", "", "", "", "", ""}}), AllRoles(),
           schedule::ReadingSettings({".", "DD.MM.YYYY", ":", ""}));
    QCOMPARE(s.Events().size(), 1u);
    QCOMPARE(QString::fromStdString(Text(s.Events()[0].Start)),
             QStringLiteral("%1-03-05 10:00:00").arg(QDate::currentDate().year()));
  }

  // Empty settings are the system's: its short date's order and separator read a date.
  void EmptySettingsAreTheSystems() {
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // All four texts are empty here, so each setting takes its system value.
    const base::TFormatSettings settings = schedule::ReadingSettings({});
    QCOMPARE(settings.ShortDateFormat, format.toStdString());
    QString order, separator;
    // Works out the order of the fields and the separator from the format itself, so the test
    // suits any order of day, month and year: "M/d/yy" gives MDY and a slash, and the text becomes
    // "3/5/2024 14:30".
    for (const QChar c : format.toUpper()) {
      if ((c == u'D' || c == u'M' || c == u'Y') && !order.contains(c)) order += c;
      if (!c.isLetter() && separator.isEmpty()) separator = c;
    }
    QStringList parts;
    for (const QChar c : order) parts << (c == u'D' ? "5" : c == u'M' ? "3" : "2024");
    double read = 0;
    const QString text = parts.join(separator) + " 14:30";
    QVERIFY2(base::StrToDateTime(text.toStdString(), settings, read), qPrintable(text));
    QCOMPARE(Text(read), std::string("2024-03-05 14:30:00"));
  }

  void RolesColoursResourcesAndSwappedFinishes() {
    TSchedule s;
    // The first record finishes before it starts and is also not the earliest, so it tests both
    // the swap and the sort. The colours cover known names, an unknown one, an empty text and "
    // NULL " with blanks around it.
    s.Load(Reply({
               {"2024-01-02 10:00", "2024-01-02 09:00", "Swapped", "Room 1", "Note", "red", "Anna"},
               {"2024-01-01", "2024-01-01", "Day", "", "", "NoSuchColour", "Bert"},
               {"2024-01-03 08:00", "2024-01-03 08:30", "Third", "", "", "CornflowerBlue", "Anna"},
               {"2024-01-04 08:00", "2024-01-04 08:30", "No resource", "", "", "", ""},
               {"2024-01-05 08:00", "2024-01-05 08:30", "Also none", "", "", " NULL ", ""},
           }),
           AllRoles(), schedule::ReadingSettings({"-", "YYYY-MM-DD", ":", "HH:MM:SS"}));
    const auto& e = s.Events();
    QCOMPARE(e.size(), 5u);
    // Sorted by start.
    QCOMPARE(e[0].Caption, std::string("Day"));
    QVERIFY(e[0].AllDay());
    // An unknown colour name leaves the colour unset instead of giving black.
    QVERIFY(!e[0].Color);
    QCOMPARE(e[1].Caption, std::string("Swapped"));
    QCOMPARE(Text(e[1].Start), std::string("2024-01-02 09:00:00"));
    QCOMPARE(Text(e[1].Finish), std::string("2024-01-02 10:00:00"));
    QCOMPARE(e[1].Location, std::string("Room 1"));
    QCOMPARE(e[1].Text, std::string("Note"));
    // A missing colour would show as 1, which none of the expected values equals; with 0 as the
    // fallback, the black expected of the last event could not be told from no colour.
    QCOMPARE(e[1].Color.value_or(1), 0xFF0000u);
    QCOMPARE(e[2].Color.value_or(1), 0x6495EDu);
    QCOMPARE(e[4].Color.value_or(1), 0x000000u);
    // Resources in the order they first appear, the empty one shared.
    QCOMPARE(s.Resources().size(), 3u);
    QCOMPARE(s.Resources()[0].Name, std::string("Anna"));
    QCOMPARE(s.Resources()[1].Name, std::string("Bert"));
    QCOMPARE(s.Resources()[2].Name, std::string(""));
    // Indexes follow the records, not the sorted events: Anna stands in the first record and gets
    // 0, though Bert's event sorts before hers.
    QCOMPARE(e[1].Resource, 0);
    QCOMPARE(e[0].Resource, 1);
    QCOMPARE(e[3].Resource, 2);
    QCOMPARE(e[4].Resource, 2);
    // Without a resource role no resources; without start or finish no events.
    schedule::TScheduleRoles roles = AllRoles();
    roles.Resource = -1;
    // The reply has fields 0 to 6, so 9 counts as not mapped and the caption stays empty.
    roles.Caption = 9;
    const auto iso = schedule::ReadingSettings({"-", "YYYY-MM-DD", ":", ""});
    s.Load(Reply({{"2024-01-02", "2024-01-02", "x", "", "", "", "Anna"}}), roles, iso);
    QCOMPARE(s.Events().size(), 1u);
    QVERIFY(s.Resources().empty());
    QCOMPARE(s.Events()[0].Resource, -1);
    QCOMPARE(s.Events()[0].Caption, std::string());
    // The schedule still holds the event of the load before, so finding it empty also shows that
    // Load drops the old events.
    roles.Finish = -1;
    s.Load(Reply({{"2024-01-02", "2024-01-02", "x", "", "", "", ""}}), roles, iso);
    QVERIFY(s.Empty());
  }

  // The range query against a walk over every event, with events of no length, all-day events
  // and one of thousands of years among them.
  void RangesMatchAWalkOverAllEvents() {
    // The fixed seed gives the same events and ranges on every run.
    std::mt19937 random(43);
    std::vector<TScheduleEvent> events;
    const double base = Day("2024-01-01");
    for (int i = 0; i < 2000; ++i) {
      TScheduleEvent e;
      e.Start = base + double(random() % 400000) / 1000;
      // Kind 0 has no length, kind 1 is an all-day event, and kinds 2 and 3 last less than five
      // days.
      const int kind = int(random() % 4);
      e.Finish = kind == 0 ? e.Start : kind == 1 ? std::floor(e.Start) : e.Start + double(random() % 5000) / 1000;
      // The start moves only now because the finish was worked out from it: a start of 12.345
      // becomes 12 to 12.
      if (kind == 1) e.Start = e.Finish;
      events.push_back(e);
    }
    TScheduleEvent longest;
    // This event sorts first and outlasts every range asked for, so the running maximum is high
    // from index 0 on. Each query then walks from the first event, and the check of the single
    // event has to drop those that ended earlier.
    longest.Start = Day("0001-01-01 10:00");
    longest.Finish = Day("9999-12-31 10:00");
    events.push_back(longest);
    TSchedule s;
    s.Assign(events, {});
    const auto& sorted = s.Events();
    for (std::size_t i = 1; i < sorted.size(); ++i) QVERIFY(sorted[i - 1].Start <= sorted[i].Start);
    std::vector<int> found;
    for (int q = 0; q < 300; ++q) {
      // Ranges start from 5 days before the base to almost 415 after it, past the last random
      // start at under 400, and are shorter than 3 days; some may be empty.
      const double from = base - 5 + double(random() % 420000) / 1000, to = from + double(random() % 3000) / 1000;
      s.EventsIn(from, to, found);
      std::vector<int> expected;
      for (std::size_t i = 0; i < sorted.size(); ++i) {
        const TScheduleEvent& e = sorted[i];
        // The same edge rules as in EventsIn, but put to every event, so a difference points to
        // the bounds of its search.
        if (e.Start < to && (e.End() > from || (e.Start == e.Finish && e.Start >= from))) expected.push_back(int(i));
      }
      QCOMPARE(found, expected);
    }
    // A moment with only the long event running.
    s.EventsIn(Day("5000-01-01"), Day("5000-01-02"), found);
    // The random events all end within about 405 days of the base, so none of them comes near the
    // year 5000.
    QCOMPARE(found.size(), 1u);
    QCOMPARE(s.EarliestStart(), longest.Start);
  }
};

// Nothing here draws, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(ScheduleTest)
#include "ScheduleTest.moc"
