/*
 * Translates the texts of the user interface, with the English text itself serving as the key.
 * There are two sources: the built-in English and German rows, and a keyed table read from a
 * section of an INI text. As soon as the keyed table has an entry it replaces the rows completely,
 * and the language chosen with SetID no longer matters for lookups. A text without a translation
 * comes back unchanged, so a gap shows as the source text and not as an error. Callers share the
 * one object that Languages returns.
 */
#include "zelq/model/Language.h"

#include "zelq/client/IniStore.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::model {

// Each row holds the English text first and the German one second. LnStr takes the first row that
// matches without regard to case, so a later row with the same English text, such as the second
// "Text is empty.", is never reached. Changing an English text here also means changing the
// callers that pass it, or their lookup falls back to the source text.
TLanguage::TLanguage() {
  // Placeholders are filled from left to right, so a German text must keep them in the same number
  // and order as its English one. Both "%S" and "%s" work, because LnFormat ignores their case.
  FRows = {
      {"Unable to connect to server.", "Verbindung zu Server konnte nicht hergestellt werden."},
      {"Please check connection parameters.", "Bitte Verbindungsprameter prüfen."},
      {"Not connected.", "Nicht angemeldet."},
      {"Empty command.", "Leerer Befehl."},
      {"No \"OK\"", "Keine \"OK\""},
      {"Repeat is wrong.", "Wiederholung ist falsch."},
      {"Sys can not be changed.", "Sys kann nicht verändert werden."},
      {"No worksheet.", "Kein Arbeitsblatt."},
      {"Nothing selected.", "Nichts ausgewählt."},
      {"Filter \"%S\" not found.", "Filter \"%S\" nicht gefunden."},
      {"\"%S\" is not a filter.", "\"%S\" ist kein Filter."},
      {"Filter \"%S\" is empty.", "Filter \"%S\" ist leer."},
      {"A restart of the program is required to activate the language.",
       "Ein Neustart der Anwendung ist erforderlich, um die Sprache zu aktivieren."},
      {"A restart of the app is required to activate the language.",
       "Ein Neustart der App ist erforderlich, um die Sprache zu aktivieren."},
      {"About Calverin", "Über Calverin"},
      {"Quit Calverin", "Calverin beenden"},
      {"Logon to Database", "An Datenbank anmelden"},
      {"Worksheet", "Arbeitsblatt"},
      {"Calculated Number", "Berechnete Zahl"},
      {"AreaLinesPen", "Rahmen"},
      {"WrapMode", "Anzeige"},
      {"* Restart required", "* Neustart erforderlich"},
      {"Error loading components.", "Fehler beim Laden der Komponenten."},
      {"Label", "Beschriftung"},
      {"Grid", "Raster"},
      {"Header", "Kopfzeile"},
      {"The picture is no PNG picture.", "Das Bild ist kein PNG-Bild."},
      {"The picture is too large (%s by %s pixels).", "Das Bild ist zu groß (%s mal %s Pixel)."},
      {"The picture cannot be read: %s", "Das Bild kann nicht gelesen werden: %s"},
      {"Text is empty.", "Text ist leer."},
      {"Error saving components.", "Fehler beim Speichern der Komponenten."},
      {"Save worksheet?", "Arbeitsblatt speichern?"},
      {"Logon", "Anmelden"},
      {"Logoff", "Abmelden"},
      {"Cancel", "Abbrechen"},
      {"Password", "Passwort"},
      {"Save Password", "Passwort speichern"},
      {"Database", "Datenbank"},
      {"Username", "Benutzername"},
      {"Connection", "Verbindung"},
      {"Change Password", "Passwort ändern"},
      {"OK", "OK"},
      {"Yes", "Ja"},
      {"No", "Nein"},
      {"Name", "Name"},
      {"Kind", "Art"},
      {"New", "Neu"},
      {"Open", "Öffnen"},
      {"Save As", "Speichern unter"},
      {"File", "Datei"},
      {"Edit", "Bearbeiten"},
      {"View", "Ansicht"},
      {"Help", "Hilfe"},
      {"Save", "Speichern"},
      {"Save All", "Alle speichern"},
      {"Close", "Schließen"},
      {"Close All", "Alle schließen"},
      {"Print", "Drucken"},
      {"Exit", "Beenden"},
      {"Undo", "Rückgängig"},
      {"Redo", "Wiederholen"},
      {"Cut", "Ausschneiden"},
      {"Copy", "Kopieren"},
      {"Paste", "Einfügen"},
      {"Duplicate", "Duplizieren"},
      {"Clear", "Löschen"},
      {"Select Parent", "Übergeordnetes auswählen"},
      {"Refresh", "Aktualisieren"},
      {"Objects", "Objekte"},
      {"Overview", "Übersicht"},
      {"Language", "Sprache"},
      {"English", "Englisch"},
      {"German", "Deutsch"},
      {"Worksheet Infos", "Arbeitsblatt-Infos"},
      {"Property", "Eigenschaft"},
      {"Value", "Wert"},
      {"All", "Alle"},
      {"Default", "Standard"},
      {"Details", "Einzelheiten"},
      {"Color", "Farbe"},
      {"Text is empty.", "Text ist leer."},
      {"Name is empty.", "Name ist leer."},
      {"Load", "Laden"},
      {"Pictures", "Bilder"},
      {"The picture %S cannot be read.", "Das Bild %S kann nicht gelesen werden."},
      {"None", "Keine"},
      {"'%S' is not a valid integer value.", "'%S' ist keine gültige ganze Zahl."},
      {"'%S' is not a valid floating point value.", "'%S' ist keine gültige Gleitkommazahl."},
      {"'%S' is not a valid boolean value.", "'%S' ist kein gültiger Wahrheitswert."},
      {"Invalid property value.", "Ungültiger Eigenschaftswert."},
      {"Number", "Zahl"},
      {"Strings", "Zeilen"},
      {"Image", "Bild"},
      {"Pattern", "Muster"},
      {"Set", "Menge"},
      {"Select All", "Alles auswählen"},
      {"Delete", "Löschen"},
      {"First", "Erstes"},
      {"Up", "Nach oben"},
      {"Down", "Nach unten"},
      {"Last", "Letztes"},
      {"Caption", "Beschriftung"},
      {"Collapse", "Zuklappen"},
      {"Expand", "Aufklappen"},
      {"Bands", "Bänder"},
      {"Suggestions", "Vorschläge"},
      {"Inspector", "Objektinspektor"},
      {"Caption 1", "Beschriftung 1"},
      {"Caption 2", "Beschriftung 2"},
      {"Caption 3", "Beschriftung 3"},
      {"Caption 4", "Beschriftung 4"},
      {"Caption 5", "Beschriftung 5"},
      {"Caption 6", "Beschriftung 6"},
      {"Caption 7", "Beschriftung 7"},
      {"Caption 8", "Beschriftung 8"},
      {"Caption 9", "Beschriftung 9"},
      {"Caption 10", "Beschriftung 10"},
      {"About", "Über"},
      {"Properties", "Eigenschaften"},
      {"Worksheets", "Arbeitsblätter"},
      {"Icons", "Symbole"},
      {"User", "Benutzer"},
      {"Timeout", "Zeitlimit"},
      {"IPv6 Network", "IPv6-Netzwerk"},
      {"Recent", "Zuletzt"},
      {"Clear List", "Liste leeren"},
      {"Old Password", "Altes Passwort"},
      {"New Password", "Neues Passwort"},
      {"Repeat", "Wiederholung"},
      {"File already exists.", "Datei existiert bereits."},
      {"File already exists. Overwrite?", "Datei existiert bereits. Überschreiben?"},
      {"File name is empty.", "Dateiname ist leer."},
      {"Invalid file name.", "Ungültiger Dateiname."},
      {"Tables", "Tabellen"},
      {"Dimensions", "Dimensionen"},
      {"Custom", "Benutzerdefiniert"},
      {"Fixed", "Fest"},
      {"Calculations", "Berechnungen"},
      {"Scripts", "Skripte"},
      {"Designer", "Designer"},
      {"Infos", "Infos"},
      {"Host", "Host"},
      {"Port", "Port"},
      {"TLS", "TLS"},
      {"Table", "Tabelle"},
      {"Dimension", "Dimension"},
      {"Tree", "Baum"},
      {"Subtable", "Untertabelle"},
      {"Subtree", "Unterbaum"},
      {"Division", "Teilung"},
      {"Format", "Format"},
      {"No table selected.", "Keine Tabelle ausgewählt."},
      {"No dimension selected.", "Keine Dimension ausgewählt."},
      {"No tree selected.", "Kein Baum ausgewählt."},
      {"No subtree selected.", "Kein Unterbaum ausgewählt."},
      {"No subtable selected.", "Keine Untertabelle ausgewählt."},
      {"Fields", "Felder"},
      {"Converts", "Umrechnungen"},
      {"Selected", "Ausgewählt"},
      {"Field", "Feld"},
      {"Text", "Text"},
      {"Numbers", "Zahlen"},
      {"Texts", "Texte"},
      {"No filters. Connect anyway?", "Keine Filter. Trotzdem verbinden?"},
      {"Reference", "Referenz"},
      {"Field is empty.", "Feld ist leer."},
      {"Datasets", "Datenmengen"},
      {"Dataset", "Datenmenge"},
      {"No dataset selected.", "Keine Datenmenge ausgewählt."},
      {"Result Field", "Ergebnisfeld"},
      {"No field selected.", "Kein Feld ausgewählt."},
      {"Sorted Field", "Sortierfeld"},
      {"ADO Database", "ADO-Datenbank"},
      {"No database selected.", "Keine Datenbank ausgewählt."},
      {"Script", "Skript"},
      {"No script selected.", "Kein Skript ausgewählt."},
      {"Pivot", "Pivot"},
      {"No pivot selected.", "Kein Pivot ausgewählt."},
      {"Spreadsheet", "Tabellenblatt"},
      {"No spreadsheet selected.", "Kein Tabellenblatt ausgewählt."},
      {"No name selected.", "Kein Name ausgewählt."},
      {"Chart", "Diagramm"},
      {"No chart selected.", "Kein Diagramm ausgewählt."},
      {"Filters", "Filter"},
      {"Filter", "Filter"},
      {"No Filter selected.", "Kein Filter ausgewählt."},
      {"No value selected.", "Kein Wert ausgewählt."},
      {"Attributes", "Attribute"},
      {"Items", "Elemente"},
      {"\"%S\" is not a script.", "\"%S\" ist kein Skript."},
      {"Button", "Schaltfläche"},
      {"Phone", "Telefon"},
      {"Settings", "Einstellungen"},
      {"Change", "Ändern"},
      {"More", "Mehr"},
      {"Narrower", "Schmaler"},
      {"Wider", "Breiter"},
      {"Back", "Zurück"},
      {"Root", "Anfang"},
  };
}

// Selects between the built-in rows only. It leaves the keyed table as it is, and strings already
// handed out do not change, since LnStr returns them by value.
void TLanguage::SetID(const QString& iID) {
  if (iID == FID) return;
  // The comparison is exact, so "FR" and also a lower-case "de" both end up as "EN".
  FID = (iID == "EN" || iID == "DE") ? iID : QString("EN");
}

// Replaces the keyed table as a whole. A section that yields no keys leaves the table empty, and
// LnStr then goes back to the built-in rows.
void TLanguage::LoadKeyed(std::string_view iResource, std::string_view iSection) {
  // Cleared before reading, so that entries of a previously loaded language cannot mix with the
  // new ones.
  FKeyed.clear();
  client::TIniStore resource;
  resource.LoadText(iResource);
  for (const std::string& key : resource.Keys(iSection)) {
    QString value = QString::fromStdString(resource.ReadString(iSection, key, ""));
    // Takes off one pair of enclosing quotes: a value of six characters made of Save in quotes
    // becomes the four letters Save. The length check keeps a single quote character from counting
    // as both ends, and a bare pair of quotes becomes an empty translation.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
    // Keys are stored in lower case and LnStr lowers its key in the same way, so the two places
    // must change together. Keys that differ only in case share one entry, and the last one read
    // wins.
    FKeyed.insert(QString::fromStdString(key).toLower(), value);
  }
}

// Looks in exactly one of the two sources, never in both.
QString TLanguage::LnStr(const QString& iText) const {
  if (!FKeyed.isEmpty()) {
    if (iText.isEmpty()) return iText;
    // The text is first turned into a key by TranslationKey, so the keys in the INI section must
    // have the form which that function produces.
    const auto found = FKeyed.constFind(QString::fromStdString(client::TranslationKey(iText.toStdString())).toLower());
    // A key that is missing gives the source text, even if the built-in rows have a translation. A
    // key that is present with an empty value gives an empty text.
    return found == FKeyed.constEnd() ? iText : *found;
  }
  // English needs no search, because the rows are keyed by the English text. The hyphen is passed
  // through as it stands.
  if (FID == "EN" || iText.isEmpty() || iText == "-") return iText;
  // The rows are searched one after the other. In German, "save all" finds the row "Save All" and
  // gives "Alle speichern", with the capitals of the row and not those of the caller.
  for (const auto& [en, de] : FRows)
    if (en.compare(iText, Qt::CaseInsensitive) == 0) return FID == "DE" ? de : iText;
  return iText;
}

// Translates the format before filling it in, because the rows hold the text with its placeholders
// and a finished sentence would not be found. The arguments themselves are not translated. In
// German, the row for a picture that is too large, with the arguments 800 and 600, gives "Das Bild
// ist zu groß (800 mal 600 Pixel)."
QString TLanguage::LnFormat(const QString& iFormat, const QStringList& iArgs) const {
  QString text = LnStr(iFormat);
  qsizetype from = 0;
  for (const QString& arg : iArgs) {
    const qsizetype at = text.indexOf("%S", from, Qt::CaseInsensitive);
    // Arguments left over are dropped once no placeholder remains. In the opposite case, with too
    // few arguments, the remaining placeholders stay visible in the result.
    if (at < 0) break;
    // In the text Filter "%S" not found. the placeholder is at 8. With the argument "%S1" the next
    // search starts at 8 + 3 = 11, behind the inserted text.
    text.replace(at, 2, arg);
    from = at + arg.size();  // an argument's own "%S" stays
  }
  return text;
}

// The object is built on the first call, and C++ guarantees that this happens once even with
// several threads. Later calls to SetID or LoadKeyed change it for every caller and take no lock.
TLanguage& Languages() {
  static TLanguage languages;
  return languages;
}

}  // namespace zelq::model
