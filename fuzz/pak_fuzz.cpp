// The archive reader and PakPath. An input starting with "zip:" is taken as
// a locator (split, resolved, opened against a small archive of our own);
// any other input is the archive itself, every member of which (up to 16) is
// unpacked both ways, which must agree.
#include "fuzz/fuzz_support.h"

#include <SDL_rwops.h>
#include <unzip.h>

#include <string>
#include <vector>

#include "res/pak.h"

namespace {

std::string ReadStream(SDL_RWops* rw)
{
    std::string bytes;
    char chunk[4096];
    int got;
    while ((got = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0)
        bytes.append(chunk, (size_t)got);
    SDL_RWclose(rw);
    return bytes;
}

std::string ReadFile(const char* path)
{
    std::string bytes;
    FILE* f = fopen(path, "rb");
    FUZZ_CHECK(f);
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, got);
    fclose(f);
    return bytes;
}

std::vector<std::string> MemberNames(const char* archive)
{
    std::vector<std::string> names;
    unzFile zip = unzOpen(archive);
    if (!zip)
        return names;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK && names.size() < 16;
         status = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
            names.push_back(name);
    }
    unzClose(zip);
    return names;
}

void FuzzLocator(const uint8_t* data, size_t size)
{
    std::string locator((const char*)data, size);
    locator = locator.c_str();  // up to the first NUL, as a C string
    char path[PAK_PATH_MAX];
    bool resolved = ResolvePakPath(locator.c_str(), path);
    FUZZ_CHECK(memchr(path, 0, sizeof path) != nullptr);
    SDL_RWops* rw = OpenPakPathRW(locator.c_str());
    if (rw && resolved)
        FUZZ_CHECK(ReadStream(rw) == ReadFile(path));
    else if (rw)
        SDL_RWclose(rw);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterFuzzDir();
    if (size >= 4 && memcmp(data, "zip:", 4) == 0) {
        FuzzLocator(data, size);
        return 0;
    }
    WriteFuzzFile("fuzz.pak", data, size);
    for (const std::string& name : MemberNames("fuzz.pak")) {
        SDL_RWops* rw = OpenPakMemberRW("fuzz.pak", name.c_str());
        char path[PAK_PATH_MAX];
        bool extracted = ExtractPakMember("fuzz.pak", name.c_str(), path);
        // A loose file of the member's name would win; none exists here
        // unless the name points at the archive itself.
        if (rw && extracted)
            FUZZ_CHECK(ReadStream(rw) == ReadFile(path));
        else if (rw)
            SDL_RWclose(rw);
    }
    return 0;
}
