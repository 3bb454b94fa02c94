// The whole of a small file the test wrote or had written, as bytes; empty
// when it cannot be read.
#ifndef KV_TESTS_SUPPORT_FILE_BYTES_H
#define KV_TESTS_SUPPORT_FILE_BYTES_H

#include <stdio.h>

#include <vector>

inline std::vector<unsigned char> ReadAll(const char* path)
{
    std::vector<unsigned char> bytes;
    if (FILE* f = fopen(path, "rb")) {
        int c;
        while ((c = fgetc(f)) != EOF)
            bytes.push_back((unsigned char)c);
        fclose(f);
    }
    return bytes;
}

#endif
