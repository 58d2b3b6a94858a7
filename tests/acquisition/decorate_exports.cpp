// Renames the exported "_Name_VB_N" symbols of a 64-bit little-endian ELF shared library to the
// stdcall-decorated "_Name_VB@N" the analyzer library exports, which no ELF linker will write.
// The names keep their length, so only the string table and the SysV symbol hash table (the
// library must be linked with --hash-style=sysv) change.

#include <elf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// Loads a whole library into memory, edits its symbol names in place, rebuilds the hash table and
// writes the image back to the same path. The names must change before the hashing, because a
// lookup hashes the name it is given and would miss an entry filed under the old spelling. The
// checks on the contents all come before the output is opened, so a library they refuse stays as
// it was.
uint32_t ElfHash(const char* name) {
    uint32_t h = 0;
    for (; *name != '\0'; ++name) {
        h = (h << 4) + uint8_t(*name);
        const uint32_t high = h & 0xf0000000u;
        // The top four bits are folded into bits 4 to 7 and then cleared, so h stays within 28
        // bits: 0xA0000000 folds in as 0xA0.
        if (high != 0) h ^= high >> 24;
        h &= ~high;
    }
    return h;
}

// "_SetFrange_VB_8" -> position of the '_' before "8"; npos for other names.
std::size_t DecorationPoint(std::string_view name) {
    // In "_SetFrange_VB_8" the mark is at 10, the digits start at 14 and the result is 13.
    const std::size_t mark = name.rfind("_VB_");
    if (name.empty() || name[0] != '_' || mark == std::string_view::npos) return name.npos;
    const std::string_view digits = name.substr(mark + 4);
    if (digits.empty() || digits.find_first_not_of("0123456789") != digits.npos) return name.npos;
    return mark + 3;
}

int Fail(const char* why) {
    std::fprintf(stderr, "decorate_exports: %s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail("usage: decorate_exports LIBRARY");
    std::vector<char> image;
    {
        // The inner scope closes the input before the same path is opened for writing.
        std::ifstream in(argv[1], std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (image.size() < sizeof(Elf64_Ehdr)) return Fail("not an ELF file");
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        return Fail("not a 64-bit little-endian ELF file");
    }
    if (header.e_shoff + std::size_t(header.e_shnum) * sizeof(Elf64_Shdr) > image.size()) {
        return Fail("section headers out of the file");
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), image.data() + header.e_shoff,
                sections.size() * sizeof(Elf64_Shdr));
    const Elf64_Shdr* symbols = nullptr;
    const Elf64_Shdr* hash = nullptr;
    for (const Elf64_Shdr& s : sections) {
        if (s.sh_type == SHT_DYNSYM) symbols = &s;
        if (s.sh_type == SHT_HASH) hash = &s;
        // A GNU hash table would still hold hashes of the old names, and only the SysV one is
        // rebuilt below.
        if (s.sh_type == SHT_GNU_HASH) return Fail("link with -Wl,--hash-style=sysv");
    }
    if (symbols == nullptr || hash == nullptr || symbols->sh_link >= sections.size()) {
        return Fail("no dynamic symbols or hash table");
    }
    // This points into the image itself, so edits to names reach the output. The symbol table is a
    // copy that is only read.
    char* strings = image.data() + sections[symbols->sh_link].sh_offset;
    const std::size_t count = symbols->sh_size / sizeof(Elf64_Sym);
    std::vector<Elf64_Sym> table(count);
    std::memcpy(table.data(), image.data() + symbols->sh_offset, count * sizeof(Elf64_Sym));

    int renamed = 0;
    for (const Elf64_Sym& sym : table) {
        char* name = strings + sym.st_name;
        const std::size_t point = DecorationPoint(name);
        // Undefined symbols are imports, and their names must keep matching the library that
        // supplies them. A name already changed no longer contains "_VB_", so a second run skips
        // it.
        if (point == std::string_view::npos || sym.st_shndx == SHN_UNDEF) continue;
        name[point] = '@';
        ++renamed;
    }

    uint32_t* words = reinterpret_cast<uint32_t*>(image.data() + hash->sh_offset);
    const uint32_t buckets = words[0];
    const uint32_t chains = words[1];
    // Chains are indexed by symbol number, so both counts must agree. Zero buckets would make the
    // remainder below divide by zero.
    if (buckets == 0 || chains != count) return Fail("unexpected hash table");
    uint32_t* bucket = words + 2;
    uint32_t* chain = bucket + buckets;
    // Zero ends a chain, which works because symbol 0 is reserved and never looked up.
    std::memset(bucket, 0, sizeof(uint32_t) * (std::size_t(buckets) + chains));
    // Each symbol goes to the head of its bucket. If 2 and 5 share one, the bucket ends as 5,
    // chain[5] as 2 and chain[2] as 0.
    for (uint32_t i = 1; i < chains; ++i) {
        const uint32_t b = ElfHash(strings + table[i].st_name) % buckets;
        chain[i] = bucket[b];
        bucket[b] = i;
    }

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(image.data(), std::streamsize(image.size()));
    if (!out) return Fail("cannot write the library");
    std::printf("decorate_exports: %d names decorated\n", renamed);
    return 0;
}
