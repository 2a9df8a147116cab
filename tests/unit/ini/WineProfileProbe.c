/* Runs profile-function calls listed in a command file and writes what each returned.
 *
 * Usage: WineProfileProbe.exe COMMANDS RESULTS
 * Each command is one line of tab-separated fields; every field after the first is hex-encoded
 * bytes, so any byte can be passed through:
 *   R path section key default bufferSize   -> "length<TAB>hex(buffer[0..length))"
 *   W path section key value                -> "result"
 * bufferSize is hex-encoded decimal text, like every other field. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

enum { kMaxFields = 6, kMaxLine = 1 << 20 };

static char* Decode(const char* hex) {
    size_t n = strlen(hex) / 2;
    char* bytes = malloc(n + 1);
    for (size_t i = 0; i < n; ++i) {
        unsigned value = 0;
        sscanf(hex + 2 * i, "%2x", &value);
        bytes[i] = (char)value;
    }
    bytes[n] = '\0';
    return bytes;
}

static void WriteHex(FILE* out, const char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        fprintf(out, "%02x", (unsigned char)bytes[i]);
    }
}

static int Split(char* line, char** fields) {
    int count = 0;
    for (char* p = strtok(line, "\t\r\n"); p && count < kMaxFields; p = strtok(NULL, "\t\r\n")) {
        fields[count++] = p;
    }
    return count;
}

static void Run(char** f, int count, FILE* out) {
    char* arg[kMaxFields] = {0};
    for (int i = 1; i < count; ++i) {
        /* "." stands for an empty field, which strtok would skip. */
        arg[i] = Decode(strcmp(f[i], ".") == 0 ? "" : f[i]);
    }
    if (f[0][0] == 'R' && count == 6) {
        DWORD size = (DWORD)atol(arg[5]);
        char* buffer = calloc(size + 1, 1);
        DWORD length = GetPrivateProfileStringA(arg[2], arg[3], arg[4], buffer, size, arg[1]);
        fprintf(out, "%lu\t", (unsigned long)length);
        WriteHex(out, buffer, length);
        fputc('\n', out);
        free(buffer);
    } else if (f[0][0] == 'W' && count == 5) {
        BOOL ok = WritePrivateProfileStringA(arg[2], arg[3], arg[4], arg[1]);
        fprintf(out, "%d\n", ok ? 1 : 0);
    } else {
        fprintf(out, "bad command\n");
    }
    for (int i = 1; i < count; ++i) {
        free(arg[i]);
    }
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s COMMANDS RESULTS\n", argv[0]);
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    FILE* out = fopen(argv[2], "wb");
    if (!in || !out) {
        fprintf(stderr, "cannot open the command or result file\n");
        return 2;
    }
    char* line = malloc(kMaxLine);
    char* fields[kMaxFields];
    while (fgets(line, kMaxLine, in)) {
        int count = Split(line, fields);
        if (count > 0) {
            Run(fields, count, out);
        }
    }
    free(line);
    fclose(out);
    fclose(in);
    return 0;
}
