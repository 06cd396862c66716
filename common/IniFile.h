// Ini files (settings, cone data, language): sections and keys without regard to
// case, keys and values trimmed of surrounding blanks on reading (as hand-written files
// have them), other keys and sections kept on write, CR LF line ends.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class IniFile {
 public:
  explicit IniFile(QString path);

  // Larger files are read only this far and are never written back.
  static constexpr qint64 kMaxIniBytes = qint64{16} * 1024 * 1024;
  // A line is read this far; the rest of a longer line is left out.
  static constexpr qsizetype kMaxLineLength = 64 * 1024;

  const QString& FileName() const { return path_; }
  // Whether the file could be read when the object was made (false also when missing).
  bool Loaded() const { return loaded_; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  void WriteString(const QString& section, const QString& key, const QString& value);
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;

  // Writes the whole file atomically; false (and the old file untouched) on failure:
  // a value holding a line break is refused, since it would write keys of its own.
  bool UpdateFile(QString* error = nullptr) const;

  // Parses text held in memory; used by the constructor and by tests.
  void SetText(const QString& text);
  QString Text() const;

 private:
  struct Line {
    QString raw;  // the line as read, for comments, blanks and untouched entries
    QString key;  // empty for a non-entry line
    QString value;
    bool changed = false;
  };
  struct Section {
    QString name;    // empty for lines before the first header
    QString header;  // the header line as read
    std::vector<Line> lines;
  };
  const Section* find_section(const QString& name) const;
  Section* find_section(const QString& name);

  QString path_;
  bool loaded_ = false;
  // Set when an existing file was not read whole; writing it back would lose its rest.
  QString not_writable_because_;
  std::vector<Section> sections_;
};
