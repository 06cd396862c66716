// Text helpers shared by the CDL, DXF and IGES readers and writers: numbers, fields, lines, files.
#pragma once

#include "geom/CadCodes.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadDrawSettings.h"
#include "geom/CadElements.h"

// Readers keep at most this many characters of a line and skip the rest, so that a file
// of one enormous line is read in bounded memory.
inline constexpr size_t kMaxCadLineLength = size_t{64} * 1024;
// A record line with more commas than this reads as all zeros (ReadField).
inline constexpr int32_t kMaxCadFieldCommas = 22;

// Four decimals, rounded, trailing zeros dropped but one kept after the point, and the
// leading zero dropped: 12.5 "12.5", 100 "100.0", 0 ".0", 0.5 ".5", -0.25 "-.25".
// A value that rounds to zero is ".0" whatever its sign; one that is not finite is ".0".
std::string FormatCadNumber(double x);
void AppendCadNumber(std::string& Out, double x);

// The shortest general form with up to 15 significant digits: 1, 0, -1, 0.5, 1e-07.
// Negative zero and values that are not finite give "0".
void AppendGeneralNumber(std::string& Out, double x);

std::string RemoveSpaces(std::string_view s);

// A group code: the text without spaces as a decimal integer with an optional sign; 0 when
// it is empty, holds any other character, or does not fit into 32 bits.
int32_t ReadCodeNumber(std::string_view s);

// A value line: leading spaces and tabs skipped, then an optional sign, digits, an
// optional fraction and exponent; whatever follows the number is ignored. Anything that
// does not start so, and a number beyond the range of a double, reads as 0.
double ReadValue(std::string_view s);

// The numeric value of field Index (from 1) of a record line, as the CDL (CadType 1) and
// IGES (CadType 3) readers see it: CDL drops the keyword up to the first space and ends the
// line with ","; IGES ends the data at the first ";". Spaces are ignored. A field beyond
// the last comma, or any field of a line with more than 22 commas, reads 0. "1.5D2" is
// 1.5 * 10^2; a "D" followed by anything but a number, and a result that is not finite,
// read 0.
double ReadField(std::string_view Line, int32_t Index, int32_t CadType);

// ReadField for many fields of one line: the line is split once.
class TCadFields {
 public:
  void Parse(std::string_view Line, int32_t CadType);
  double Field(int32_t Index) const;
  // Field rounded half to even, saturating at the 32-bit limits.
  int32_t IntField(int32_t Index) const;

 private:
  std::string FText;
  std::array<uint32_t, kMaxCadFieldCommas> FCommas{};
  int32_t FCommaCount = 0;
  bool FAllZero = false;
};

// Reads lines ending in LF or CR LF (also a last line without an end). Lines longer than
// kMaxCadLineLength are cut there and the rest of the line is skipped.
class TCadLineReader {
 public:
  explicit TCadLineReader(std::istream& In);
  // The view stays valid until the next call. False at the end of the input.
  bool Next(std::string_view& Line);
  // The input stopped with a read error rather than at its end.
  bool Failed() const { return FFailed; }

 private:
  bool Fill();

  std::istream& FIn;
  std::unique_ptr<char[]> FBuffer;
  size_t FPos = 0;
  size_t FEnd = 0;
  bool FFailed = false;
  std::string FLong;  // a line that runs over the end of the buffer
};

// Collects the text of a file and hands it on in large blocks, to a C file or a stream.
class TCadTextWriter {
 public:
  explicit TCadTextWriter(std::FILE* File) : FFile(File) { FBuffer.reserve(kBlock + 1024); }
  explicit TCadTextWriter(std::ostream& Out) : FStream(&Out) { FBuffer.reserve(kBlock + 1024); }

  // The text under construction; call Written after appending.
  std::string& Text() { return FBuffer; }
  void Written() {
    if (FBuffer.size() >= kBlock) Flush();
  }
  // Appends s and CR LF.
  void Line(std::string_view s) {
    FBuffer.append(s);
    FBuffer.append("\r\n");
    Written();
  }
  // Hands the rest on; false once anything could not be written.
  bool Flush();
  bool Ok() const { return FOk; }
  // errno of the first failed write to a C file, else 0.
  int Errno() const { return FErrno; }

 private:
  static constexpr size_t kBlock = size_t{64} * 1024;
  std::FILE* FFile = nullptr;
  std::ostream* FStream = nullptr;
  std::string FBuffer;
  bool FOk = true;
  int FErrno = 0;
};

// Writes a file through a temporary file in the same folder that then replaces FileName,
// so that an existing file is left as it was whenever Body or the writing fails. A
// write-protected existing file is not replaced. On failure returns false and, when Error
// is given, a sentence saying why.
bool WriteCadFile(const std::string& FileName, const std::function<bool(TCadTextWriter& Out)>& Body,
                  std::string* Error);

// Writes a drawing's records with a format's record writer: to a stream, or to a file
// through WriteCadFile, recording the file name in cdl_filename as every writer does.
using TCadRecordWriter = void (*)(TCadTextWriter& Out, const TElements& Elements,
                                  const TSettings& Settings);
bool WriteCadRecords(std::ostream& Out, const TElements& Elements, const TSettings& Settings,
                     TCadRecordWriter Records);
bool WriteCadRecords(const std::string& FileName, const TElements& Elements, TSettings& Settings,
                     TCadRecordWriter Records, std::string* Error);

// Opens FileName for reading (one retry); false, with a reason in Error, when that fails
// or FileName is a folder.
bool OpenCadFile(const std::string& FileName, std::ifstream& In, std::string* Error);

// Whether a writer takes Element: not deleted, on a visible layer and with finite
// coordinates (a coordinate that is not a number has no place in a cutting file).
bool CadElementWritten(const TSettings& Settings, const TElement& Element);
