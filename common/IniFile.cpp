// Ini file reading and atomic writing.
#include "common/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// UTF-8 unless a byte order mark says otherwise; text that is not valid UTF-8 was
// written by an editor using the Windows code page.
QString decode(const QByteArray& data) {
  if (auto bom = QStringConverter::encodingForData(data)) {
    QStringDecoder d(*bom, QStringDecoder::Flag::Stateless);
    return d(data);
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = utf8(data);
  if (!utf8.hasError()) return s;
  QStringDecoder ansi("windows-1252");
  if (ansi.isValid()) return ansi(data);
  return QString::fromLatin1(data);
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
  SetText(QString());
  const QFileInfo info(path_);
  if (!info.exists()) return;
  // Only regular files: a pipe or a device could block or never end.
  if (!info.isFile()) {
    not_writable_because_ = QStringLiteral("it is not a regular file");
    return;
  }
  QFile f(path_);
  if (!f.open(QIODevice::ReadOnly)) {
    not_writable_because_ = QStringLiteral("it cannot be read (%1)").arg(f.errorString());
    return;
  }
  QByteArray data = f.read(kMaxIniBytes + 1);
  if (data.size() > kMaxIniBytes) {
    data.truncate(kMaxIniBytes);
    not_writable_because_ = QStringLiteral("it is too large to be read whole");
  }
  SetText(decode(data));
  loaded_ = true;
}

void IniFile::SetText(const QString& text) {
  sections_.clear();
  sections_.push_back(Section{});
  QString t = text;
  if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList lines = t.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString raw = lines[i].left(kMaxLineLength);
    if (i == lines.size() - 1 && raw.isEmpty()) break;  // the final line end
    const QString trimmed = raw.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      sections_.push_back(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), raw, {}});
      continue;
    }
    Line l{raw, {}, {}};
    const auto eq = raw.indexOf(QLatin1Char('='));
    if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
      l.key = raw.left(eq).trimmed();
      l.value = raw.mid(eq + 1).trimmed();
    }
    sections_.back().lines.push_back(l);
  }
}

QString IniFile::Text() const {
  QString out;
  for (const Section& s : sections_) {
    if (!s.header.isEmpty()) out += s.header + QLatin1String("\r\n");
    for (const Line& l : s.lines)
      out += (l.changed ? l.key + QLatin1Char('=') + l.value : l.raw) + QLatin1String("\r\n");
  }
  return out;
}

const IniFile::Section* IniFile::find_section(const QString& name) const {
  for (const Section& s : sections_)
    if (!s.header.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

IniFile::Section* IniFile::find_section(const QString& name) {
  return const_cast<Section*>(std::as_const(*this).find_section(name));
}

bool IniFile::SectionExists(const QString& section) const { return find_section(section); }

bool IniFile::ValueExists(const QString& section, const QString& key) const {
  const Section* s = find_section(section);
  if (!s) return false;
  for (const Line& l : s->lines)
    if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const Section* s = find_section(section);
  if (!s) return def;
  for (const Line& l : s->lines)
    if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) return l.value;
  return def;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Section* s = find_section(section);
  if (!s) {
    sections_.push_back(Section{section, QLatin1Char('[') + section + QLatin1Char(']'), {}});
    s = &sections_.back();
  }
  for (Line& l : s->lines) {
    if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
      l.value = value;
      l.changed = true;
      return;
    }
  }
  // New keys go after the section's last entry, before any trailing blank lines.
  auto pos = s->lines.end();
  while (pos != s->lines.begin() && std::prev(pos)->key.isEmpty() &&
         std::prev(pos)->raw.trimmed().isEmpty())
    --pos;
  s->lines.insert(pos, Line{QString(), key, value, true});
}

bool IniFile::UpdateFile(QString* error) const {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!not_writable_because_.isEmpty())
    return fail(QStringLiteral("The file was left unchanged: ") + not_writable_because_ + '.');
  // The atomic replace would otherwise swap a write-protected file for a new one.
  const QFileInfo info(path_);
  if (info.exists() && !info.isWritable())
    return fail(QStringLiteral("The file is write-protected and was left unchanged."));
  const QString kept = info.exists() ? QStringLiteral(" The file was left unchanged.") : QString();
  for (const Section& s : sections_)
    for (const Line& l : s.lines)
      if (l.changed && (l.value.contains(QLatin1Char('\n')) || l.value.contains(QLatin1Char('\r'))))
        return fail(QStringLiteral("The value of %1 holds a line break.").arg(l.key) + kept);
  // Unbuffered, so that every write reaches the file now and a full disk or a file size
  // limit shows in its result: a buffered write fails only in commit(), which some Qt
  // versions report as success.
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return fail(f.errorString() + '.' + kept);
  const QByteArray bytes = Text().toUtf8();
  errno = 0;
  if (f.write(bytes) != bytes.size() || !f.flush()) {
    // Qt names no reason for a failed unbuffered write; the system does.
    const int system_error = errno;
    QString why = f.errorString();
    if (system_error != 0 && (why.isEmpty() || why == QLatin1String("Unknown error")))
      why = QString::fromLocal8Bit(std::strerror(system_error));
    f.cancelWriting();
    return fail(why + '.' + kept);
  }
  if (!f.commit()) return fail(f.errorString() + '.' + kept);
  return true;
}
