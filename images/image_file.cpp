// Checked positional reads and exact-size inflate.
#include "images/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace images {

// Gives bounds-checked reads from a file and inflates zlib data whose unpacked size is known
// beforehand. ImageFile owns its descriptor and takes the size once, at Open, and ReadAt checks
// against that size. Inflater keeps one zlib state for many streams and falls back to the one-shot
// InflateExact when that state cannot be used.
ImageFile::~ImageFile() { Close(); }

bool ImageFile::Open(const std::string& fileName)
{
    Close();
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    size_ = st.st_size;
    return true;
}

void ImageFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

bool ImageFile::ReadAt(std::int64_t offset, void* buffer, std::size_t n) const
{
    // Subtracting from the size avoids the overflow that offset + n could have: in a file of 100
    // bytes, 10 bytes at offset 90 pass and 11 do not.
    if (fd_ < 0 || offset < 0 || offset > size_ || std::int64_t(n) > size_ - offset)
        return false;
    auto* out = static_cast<char*>(buffer);
    // pread may return fewer bytes than asked, so it is repeated; 0 before n is reached means the
    // file has become shorter since Open.
    while (n > 0) {
        const ssize_t got = ::pread(fd_, out, n, offset);
        if (got <= 0)
            return false;
        out += got;
        offset += got;
        n -= std::size_t(got);
    }
    return true;
}

bool InflateExact(const std::uint8_t* src, std::size_t srcLen, std::uint8_t* dst,
                  std::size_t dstLen)
{
    uLongf outLen = uLongf(dstLen);
    // A stream that holds more than dstLen bytes stops with Z_BUF_ERROR.
    const int rc = ::uncompress(dst, &outLen, src, uLong(srcLen));
    return rc == Z_OK && outLen == dstLen;
}

Inflater::Inflater() : stream_(new z_stream{})
{
    ready_ = inflateInit(static_cast<z_stream*>(stream_)) == Z_OK;
}

Inflater::~Inflater()
{
    auto* z = static_cast<z_stream*>(stream_);
    if (ready_)
        inflateEnd(z);
    delete z;
}

bool Inflater::InflateExact(const std::uint8_t* src, std::size_t srcLen, std::uint8_t* dst, std::size_t dstLen)
{
    auto* z = static_cast<z_stream*>(stream_);
    // The reset drops whatever the previous stream left, even one that failed halfway.
    if (!ready_ || inflateReset(z) != Z_OK)
        return images::InflateExact(src, srcLen, dst, dstLen);
    z->next_in = const_cast<Bytef*>(src);
    z->avail_in = uInt(srcLen);
    z->next_out = dst;
    z->avail_out = uInt(dstLen);
    // Finished exactly when the stream ends with the output full.
    return inflate(z, Z_FINISH) == Z_STREAM_END && z->total_out == dstLen;
}

}  // namespace images
