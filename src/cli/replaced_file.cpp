#include "cli/replaced_file.h"

#include <QFile>
#include <array>
#include <streambuf>

namespace vorq::cli {
namespace {

QString qtPath(const std::filesystem::path& path) {
#if defined(_WIN32)
  return QString::fromStdWString(path.wstring());
#else
  return QFile::decodeName(path.c_str());
#endif
}

}  // namespace

// Hands full batches to the save file, unbuffered on its side, so every short write (a full
// disk, a file size limit) is seen at the write that failed rather than lost in a later flush.
class ReplacedFile::Buffer : public std::streambuf {
 public:
  Buffer(QSaveFile& file, QString& error) : _file(file), _error(error) { _resetArea(); }

 protected:
  int_type overflow(int_type c) override {
    if (!_drain()) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return _drain() ? 0 : -1; }

 private:
  bool _drain() {
    const qint64 size = pptr() - pbase();
    for (qint64 written = 0; written < size;) {
      const qint64 count = _file.write(pbase() + written, size - written);
      if (count <= 0) {
        _error = _file.errorString();
        return false;
      }
      written += count;
    }
    _resetArea();
    return true;
  }

  void _resetArea() { setp(_space.data(), _space.data() + _space.size()); }

  QSaveFile& _file;
  QString& _error;
  std::array<char, 1 << 16> _space{};
};

ReplacedFile::ReplacedFile(const std::filesystem::path& target)
    : _target(target),
      _file(qtPath(target)),
      _buffer(std::make_unique<Buffer>(_file, _systemError)),
      _stream(_buffer.get()) {
  if (!_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    _systemError = _file.errorString();
    _stream.setstate(std::ios::badbit);
  }
}

ReplacedFile::~ReplacedFile() = default;

std::ostream& ReplacedFile::stream() {
  return _stream;
}

bool ReplacedFile::commit() {
  if (!_file.isOpen()) {
    return false;
  }
  if (!_stream.flush()) {
    _file.cancelWriting();  // the temporary file goes with the object
    return false;
  }
  if (!_file.commit()) {
    _systemError = _file.errorString();
    return false;
  }
  return true;
}

std::string ReplacedFile::error() const {
  std::string text = "No se pudo escribir el archivo " + _target.string();
  if (!_systemError.isEmpty()) {
    text += " (" + _systemError.toStdString() + ")";
  }
  return text;
}

}  // namespace vorq::cli
