// Ini file reading and atomic writing.
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

// The file is read in one call of at most 16 MiB and decoded as UTF-8. A file that cannot be
// opened still gets a usable document: SetText on an empty string leaves one headerless section
// with no lines, and loaded_ is not set.
IniFile::IniFile(QString path) : path_(std::move(path)) {
  QFile f(path_);
  if (f.open(QIODevice::ReadOnly)) {
    // Ini files are small; a cap keeps a stray huge file from eating memory.
    constexpr qint64 kMaxIniBytes = 16 * 1024 * 1024;
    const QByteArray data = f.read(kMaxIniBytes);
    SetText(QString::fromUtf8(data));
    loaded_ = true;
  } else {
    SetText(QString());
  }
}

// sections_ always starts with a section that has no name and no header. It holds any lines that
// come before the first "[...]" line, and Text() writes it without a header line.
void IniFile::SetText(const QString& text) {
  sections_.clear();
  sections_.push_back(Section{});
  QString t = text;
  if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
  // CR LF is replaced before a lone CR. This order turns "a\r\nb" into two lines rather than
  // three.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList lines = t.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& raw = lines[i];
    // "a=1\n" splits into {"a=1", ""}. Dropping only that last empty piece means a read-then-write
    // round trip adds no blank line. Blank lines elsewhere are kept.
    if (i == lines.size() - 1 && raw.isEmpty()) break;  // the final line end
    const QString trimmed = raw.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      // "[ Main ]" gets the name "Main", and the untouched raw line is kept as the header so that
      // it is written back exactly.
      sections_.push_back(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), raw, {}});
      continue;
    }
    Line l{raw, {}, {}};
    const auto eq = raw.indexOf(QLatin1Char('='));
    // A line is a key only when '=' comes after the first character and the line is not a ';'
    // comment, so "=x" stays raw text. The key is trimmed but the value is not. When written back,
    // "a = b" becomes key "a" and value " b", which gives "a= b".
    if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
      l.key = raw.left(eq).trimmed();
      l.value = raw.mid(eq + 1);
    }
    sections_.back().lines.push_back(l);
  }
}

QString IniFile::Text() const {
  QString out;
  for (const Section& s : sections_) {
    if (!s.header.isEmpty()) out += s.header + QLatin1String("\r\n");
    for (const Line& l : s.lines) {
      // Keyed lines are rebuilt from key and value, so edits show in the output. Every line ends
      // in CR LF, whatever the input used.
      out += (l.key.isEmpty() ? l.raw : l.key + QLatin1Char('=') + l.value) + QLatin1String("\r\n");
    }
  }
  return out;
}

// Names are matched without regard to case, and the first match wins among duplicate sections. The
// leading headerless section is never found, because its header is empty.
const IniFile::Section* IniFile::find_section(const QString& name) const {
  for (const Section& s : sections_)
    if (!s.header.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

bool IniFile::SectionExists(const QString& section) const { return find_section(section); }

bool IniFile::ValueExists(const QString& section, const QString& key) const {
  const Section* s = find_section(section);
  if (!s) return false;
  for (const Line& l : s->lines)
    if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Only the first section and the first key that match are searched. The value comes back
// untrimmed, spaces after '=' included.
QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const Section* s = find_section(section);
  if (!s) return def;
  for (const Line& l : s->lines)
    if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) return l.value;
  return def;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  // A missing section is appended at the end with the header "[section]". An existing key is
  // updated in place and keeps its stored spelling of the key.
  Section* s = const_cast<Section*>(find_section(section));
  if (!s) {
    sections_.push_back(Section{section, QLatin1Char('[') + section + QLatin1Char(']'), {}});
    s = &sections_.back();
  }
  for (Line& l : s->lines) {
    if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
      l.value = value;
      return;
    }
  }
  // New keys go after the section's last entry, before any trailing blank lines.
  auto pos = s->lines.end();
  // With lines {a=1, "", ""}, pos stops after a=1, so the new key lands at index 1 and the blank
  // lines stay between this section and the next.
  while (pos != s->lines.begin() && std::prev(pos)->key.isEmpty() &&
         std::prev(pos)->raw.trimmed().isEmpty())
    --pos;
  // raw stays empty and key is set, so Text() writes this line as key=value.
  s->lines.insert(pos, Line{QString(), key, value});
}

bool IniFile::UpdateFile(QString* error) const {
  // QSaveFile writes to a temporary file and puts it in place only on commit(), so the old file
  // survives a failed write. A write error also makes commit() return false. error may be null.
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  f.write(Text().toUtf8());
  if (!f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}
