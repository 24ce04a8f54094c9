#include "entry/import_files.h"

#include <cerrno>
#include <cstdint>

#include "platform/dos_error.h"

namespace spc {
namespace {

std::string ParentOf(const std::string& host_path) {
  const size_t slash = host_path.find_last_of('/');
  return slash == std::string::npos ? "." : host_path.substr(0, slash + 1);
}

}  // namespace

bool ReadInBlocks(DataStore& store, const std::string& name, Place place,
                  const std::function<bool(std::string_view)>& take) {
  DosFiles& files = store.pc().files();
  HostFs& fs = files.host();
  std::string host;
  auto fail = [&](int err, DosOp op) {
    throw DosError(DosCodeFromErrno(err, op, err == ENOENT && !fs.IsDir(ParentOf(host))), name);
  };
  int handle = -1;
  if (!store.Run(place, [&] {
        host = files.HostPath(name);
        if (int err = fs.OpenReadOnly(host, handle)) fail(err, DosOp::kOpenFile);
      }))
    return false;
  struct Closer {
    HostFs& fs;
    int handle;
    ~Closer() { fs.Close(handle); }
  } closer{fs, handle};
  std::string block;
  for (int64_t offset = 0;; offset += static_cast<int64_t>(block.size())) {
    if (!store.Run(place, [&] {
          if (int err = fs.ReadAt(handle, offset, kImportBlock, block))
            fail(err, DosOp::kReadWrite);
        }))
      return false;
    if (block.empty() || !take(block)) return true;
  }
}

}  // namespace spc
