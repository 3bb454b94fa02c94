// mkpak: the data builder's two steps.
//
//   mkpak pack OUT.pak ROOT   zip every file below ROOT, member names relative
//                             to ROOT with "/" separators, in sorted order and
//                             with a fixed date, so the same tree always gives
//                             the same archive.
//   mkpak utf16 IN OUT        turn a UTF-8 text into UTF-16LE with a byte-order
//                             mark and CR LF line breaks, the form the game's
//                             text readers take.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static bool ReadWholeFile(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

static bool WriteWholeFile(const fs::path& path, const std::string& data)
{
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), (std::streamsize)data.size());
    return (bool)out;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed bytes decode to
// U+FFFD so that a stray byte shows up in the game instead of vanishing.
static unsigned DecodeUtf8(const std::string& text, size_t& i)
{
    unsigned char c = (unsigned char)text[i++];
    if (c < 0x80)
        return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    unsigned code = c & (0x3F >> extra);
    for (int k = 0; k < extra; k++) {
        if (i >= text.size() || ((unsigned char)text[i] & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | ((unsigned char)text[i++] & 0x3F);
    }
    return code;
}

static void PutUnit(std::string& out, unsigned unit)
{
    out += (char)(unit & 0xFF);
    out += (char)((unit >> 8) & 0xFF);
}

static int ConvertUtf16(const char* inPath, const char* outPath)
{
    std::string text;
    if (!ReadWholeFile(inPath, text)) {
        fprintf(stderr, "mkpak: cannot read %s\n", inPath);
        return 1;
    }
    size_t i = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        i = 3;
    std::string out;
    PutUnit(out, 0xFEFF);
    while (i < text.size()) {
        unsigned code = DecodeUtf8(text, i);
        if (code == '\r')
            continue;
        if (code == '\n') {
            PutUnit(out, '\r');
            PutUnit(out, '\n');
        } else if (code >= 0x10000) {
            code -= 0x10000;
            PutUnit(out, 0xD800 + (code >> 10));
            PutUnit(out, 0xDC00 + (code & 0x3FF));
        } else {
            PutUnit(out, code);
        }
    }
    if (!WriteWholeFile(outPath, out)) {
        fprintf(stderr, "mkpak: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}

static bool AddMember(zipFile zip, const std::string& name, const std::string& data)
{
    zip_fileinfo info;
    memset(&info, 0, sizeof info);
    info.tmz_date.tm_year = 2026;
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                            Z_DEFLATED, Z_BEST_COMPRESSION) != ZIP_OK)
        return false;
    int rc = zipWriteInFileInZip(zip, data.data(), (unsigned)data.size());
    return zipCloseFileInZip(zip) == ZIP_OK && rc == ZIP_OK;
}

static int Pack(const char* outPath, const char* rootPath)
{
    fs::path root(rootPath);
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    if (ec) {
        fprintf(stderr, "mkpak: cannot list %s\n", rootPath);
        return 1;
    }
    std::sort(files.begin(), files.end());

    std::string temp = std::string(outPath) + ".part";
    zipFile zip = zipOpen(temp.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        fprintf(stderr, "mkpak: cannot create %s\n", temp.c_str());
        return 1;
    }
    bool ok = true;
    for (const fs::path& file : files) {
        std::string data;
        std::string member = fs::relative(file, root).generic_string();
        if (!ReadWholeFile(file, data) || !AddMember(zip, member, data)) {
            fprintf(stderr, "mkpak: cannot add %s\n", member.c_str());
            ok = false;
            break;
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK)
        ok = false;
    if (!ok) {
        fs::remove(temp, ec);
        return 1;
    }
    // Replace the archive in one step so a failed build never leaves a
    // half-written data.pak behind.
    fs::rename(temp, outPath, ec);
    if (ec) {
        fprintf(stderr, "mkpak: cannot write %s\n", outPath);
        return 1;
    }
    printf("mkpak: %zu members in %s\n", files.size(), outPath);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 4 && strcmp(argv[1], "pack") == 0)
        return Pack(argv[2], argv[3]);
    if (argc == 4 && strcmp(argv[1], "utf16") == 0)
        return ConvertUtf16(argv[2], argv[3]);
    fprintf(stderr, "usage: mkpak pack OUT.pak ROOT | mkpak utf16 IN.txt OUT.txt\n");
    return 2;
}
