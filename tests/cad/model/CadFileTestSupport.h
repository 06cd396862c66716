// Helpers for the CAD file tests: fixtures, scratch folders, element snapshots, a file-size limit.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadDrawSettings.h"
#include "geom/CadElements.h"

namespace cadfile_test {

namespace fs = std::filesystem;

// TAPERLAY_FIXTURES must be defined at build time as the fixtures root, and the CAD files are
// under its cadfiles folder.
inline std::string Fixture(const std::string& Name) {
  return std::string(TAPERLAY_FIXTURES) + "/cadfiles/" + Name;
}

// The whole file is read as raw bytes, and a file that cannot be opened gives an empty string.
inline std::string ReadBytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is flushed and closed at the end of the statement.
inline void WriteBytes(const std::string& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

// Lines joined with CR LF after each.
inline std::string CrLf(const std::vector<std::string>& Lines) {
  std::string s;
  for (const auto& l : Lines) s += l + "\r\n";
  return s;
}

// A fresh folder removed with its contents at the end.
class ScratchDir {
 public:
  // The process id plus a static counter give each folder a distinct name, and remove_all clears
  // anything an earlier run with the same pid left behind.
  ScratchDir() {
    static int n = 0;
    path_ = fs::temp_directory_path() /
            ("taperlay-cadfiles-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  // Owner permissions are put back first because a test may have made the folder read-only. The
  // error_code overloads keep the destructor from throwing.
  ~ScratchDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& Name) const { return (path_ / Name).string(); }
  const fs::path& Path() const { return path_; }
  // Names in the folder, hidden ones included.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_))
      names.push_back(e.path().filename().string());
    return names;
  }

 private:
  fs::path path_;
};

// While it lives, files cannot grow beyond Bytes: writing past it fails with EFBIG. The
// limit binds root too, unlike file permissions.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored so that a write past the limit fails with EFBIG instead of ending the
  // process. Only the soft limit is changed.
  explicit FileSizeLimit(rlim_t Bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = old_;
    r.rlim_cur = Bytes;
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  // The old limit and the old signal handler are restored in the reverse order of the constructor.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, handler_);
  }
  // It cannot be copied, so the limit and handler are restored only once.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*handler_)(int) = nullptr;
};

// A stream of Prefix, Count copies of Fill and Suffix, made as it is read: enormous lines
// without holding them in memory.
class TGeneratedInput : public std::streambuf {
 public:
  TGeneratedInput(std::string Prefix, char Fill, size_t Count, std::string Suffix)
      : prefix_(std::move(Prefix)), suffix_(std::move(Suffix)), fill_(Fill), left_(Count) {}

 protected:
  // Stage 0 shows the prefix, stage 1 shows Fill in chunks of up to 65536, stage 2 shows the
  // suffix, and then the stream ends. An empty prefix or suffix falls through to the next stage.
  int_type underflow() override {
    if (stage_ == 0) {
      stage_ = 1;
      if (!prefix_.empty()) return Show(prefix_);
    }
    if (stage_ == 1 && left_ > 0) {
      const size_t n = std::min(left_, size_t{1} << 16);
      chunk_.assign(n, fill_);
      left_ -= n;
      return Show(chunk_);
    }
    if (stage_ == 1) {
      stage_ = 2;
      if (!suffix_.empty()) return Show(suffix_);
    }
    return traits_type::eof();
  }

 private:
  // The get area points into s, so s must not change until its bytes are consumed. The first
  // character is returned without advancing, as underflow requires.
  int_type Show(std::string& s) {
    setg(s.data(), s.data(), s.data() + s.size());
    return traits_type::to_int_type(s[0]);
  }
  std::string prefix_, suffix_, chunk_;
  char fill_;
  size_t left_;
  int stage_ = 0;
};

// What a file keeps of an element.
struct TShape {
  int32_t Etype = 0;
  TAlphaColor Color = 0;
  int32_t Layer = 0;
  int32_t Linetype = 0;
  int32_t View = 0;
  // These hold the element's coordinates 1 to 6, in that order.
  std::vector<double> C;
};

inline std::ostream& operator<<(std::ostream& os, const TShape& s) {
  // The colour is printed in hex, and decimal is restored for the fields after it.
  os << "{type " << s.Etype << ", colour " << std::hex << s.Color << std::dec << ", layer "
     << s.Layer << ", linetype " << s.Linetype << ", view " << s.View << ", c";
  for (double c : s.C) os << ' ' << c;
  return os << '}';
}

inline std::vector<TShape> Shapes(const TElements& Elements) {
  std::vector<TShape> out;
  for (int32_t i = 0; i < Elements.Count(); ++i) {
    const TElement& e = Elements[i];
    TShape s{e.Etype(), e.LineColor(), e.Layer(), e.linetype(), e.view(), {}};
    for (int32_t k = 1; k <= 6; ++k) s.C.push_back(e.Coord(k));
    out.push_back(s);
  }
  return out;
}

inline void ExpectShape(const TShape& Got, const TShape& Want, double Tol = 1E-9) {
  EXPECT_EQ(Got.Etype, Want.Etype) << Got;
  EXPECT_EQ(Got.Color, Want.Color) << Got;
  EXPECT_EQ(Got.Layer, Want.Layer) << Got;
  EXPECT_EQ(Got.Linetype, Want.Linetype) << Got;
  EXPECT_EQ(Got.View, Want.View) << Got;
  // Got must hold all six coordinates, but only as many as Want lists are compared, so Want may
  // leave out trailing ones.
  ASSERT_EQ(Got.C.size(), 6u);
  for (size_t k = 0; k < Want.C.size(); ++k)
    EXPECT_NEAR(Got.C[k], Want.C[k], Tol) << "c" << k + 1 << ' ' << Got;
}

inline void ExpectShapes(const TElements& Elements, const std::vector<TShape>& Want,
                         double Tol = 1E-9) {
  const auto got = Shapes(Elements);
  // The counts must match before elements are compared pairwise, so that indexing stays in range.
  ASSERT_EQ(got.size(), Want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i));
    ExpectShape(got[i], Want[i], Tol);
  }
}

// Adds an element the way the canvas does.
inline int32_t Add(TElements& Elements, TSettings& Settings, int32_t Etype, TAlphaColor Color,
                   std::vector<double> c, int32_t Layer = 1, int32_t Linetype = 0,
                   int32_t View = 1) {
  // Missing coordinates are padded with zeros, so any shorter list still fills all six arguments.
  c.resize(6, 0);
  return AddElement(Elements, Settings, Etype, Color, c[0], c[1], c[2], c[3], c[4], c[5], 0,
                    Linetype, Layer, intptr_t{0}, View);
}

}  // namespace cadfile_test
