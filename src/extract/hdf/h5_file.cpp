/*
 * Implements H5File on the HDF5 C API. Each read first confirms the path with exists, then opens
 * the object, wraps every identifier in Handle so it is closed on every exit, throws included,
 * checks class and rank, and reads into native memory types. String datasets and attributes share
 * readStringElements, which handles both variable-length and fixed-length storage. readRecords
 * builds its own memory compound type holding only the requested members. open switches the
 * library's automatic error printing off once per process before its first HDF5 call.
 */
#include "extract/hdf/h5_file.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <utility>

namespace hydrovet::extract::hdf {

namespace {

// The library prints its error stack to stderr by default; our own messages say what failed.
void silenceLibrary()
{
    // call_once makes the switch happen a single time even when files are opened from several
    // threads.
    static std::once_flag once;
    // Passing a null handler to H5Eset_auto2 turns off printing for the default error stack.
    std::call_once(once, [] { H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr); });
}

// An HDF5 identifier closed by its own close function.
class Handle {
public:
    using Closer = herr_t (*)(hid_t);
    // Owns one identifier. Only a non-negative id is closed, so a failed open is never passed to
    // its close function. The move constructor empties the source, so only one Handle closes the
    // id; the vector<Handle> in readRecords relies on it when it grows.
    Handle(hid_t id, Closer close) : id_(id), close_(close) {}
    Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, H5I_INVALID_HID)), close_(other.close_) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&&) = delete;
    ~Handle()
    {
        if (id_ >= 0)
            close_(id_);
    }
    hid_t get() const { return id_; }
    bool valid() const { return id_ >= 0; }

private:
    hid_t id_;
    Closer close_;
};

// Every prefix of the path that ends before a '/', plus the whole path, skipping the bare root.
// Example: "/Results/Steady/Output" gives "/Results", "/Results/Steady" and
// "/Results/Steady/Output". exists checks them in order because H5Lexists fails, rather than
// answering false, when an intermediate link is missing.
std::vector<std::string> linksOf(const std::string& object)
{
    std::vector<std::string> links;
    std::string current;
    for (std::size_t k = 1; k <= object.size(); ++k) {
        if (k == object.size() || object[k] == '/') {
            current = object.substr(0, k);
            if (current.size() > 1)
                links.push_back(current);
        }
    }
    return links;
}

// A negative rank (an error) gives an empty list. A scalar space has rank 0 and also gives an
// empty list.
std::vector<std::size_t> dimensionsOf(hid_t space)
{
    const int rank = H5Sget_simple_extent_ndims(space);
    if (rank < 0)
        return {};
    std::vector<hsize_t> dims(static_cast<std::size_t>(rank));
    H5Sget_simple_extent_dims(space, dims.data(), nullptr);
    return {dims.begin(), dims.end()};
}

std::size_t elementCount(const std::vector<std::size_t>& dims)
{
    // An empty list gives 1, the scalar case. Any zero dimension gives 0.
    std::size_t n = 1;
    for (std::size_t d : dims)
        n *= d;
    return n;
}

// A memory string type one byte longer than the stored fixed length, NULL-terminated.
hid_t fixedStringMemoryType(std::size_t storedSize)
{
    // The caller owns the returned type and must close it; readStringElements and readRecords hand
    // it to a Handle.
    const hid_t type = H5Tcopy(H5T_C_S1);
    H5Tset_size(type, storedSize + 1);
    H5Tset_strpad(type, H5T_STR_NULLTERM);
    return type;
}

std::string fromFixed(const char* bytes, std::size_t size)
{
    // Stops at the first NUL inside the field, then trims.
    std::size_t n = 0;
    while (n < size && bytes[n] != '\0')
        ++n;
    return trimFixed(std::string(bytes, n));
}

// Reads the strings of a dataset or attribute of string type `fileType` with `count` elements;
// `read` performs the read into a buffer of the given memory type.
template <typename Read>
std::vector<std::string> readStringElements(hid_t fileType, std::size_t count, Read read)
{
    std::vector<std::string> texts;
    texts.reserve(count);
    // For variable-length strings the library allocates each one. Each string is copied, then
    // freed with H5free_memory. A null pointer becomes "".
    if (H5Tis_variable_str(fileType) > 0) {
        Handle memType(H5Tcopy(H5T_C_S1), H5Tclose);
        H5Tset_size(memType.get(), H5T_VARIABLE);
        std::vector<char*> pointers(count, nullptr);
        // A failed read returns an empty vector. Callers compare its size with `count` to turn
        // that into an error.
        if (read(memType.get(), pointers.data()) < 0)
            return {};
        for (char* p : pointers) {
            texts.push_back(p ? trimFixed(p) : std::string());
            if (p)
                H5free_memory(p);
        }
        return texts;
    }
    const std::size_t stored = H5Tget_size(fileType);
    Handle memType(fixedStringMemoryType(stored), H5Tclose);
    // One slot of stored+1 bytes per element. The max keeps the buffer non-empty.
    std::vector<char> buffer((stored + 1) * std::max<std::size_t>(count, 1), '\0');
    if (read(memType.get(), buffer.data()) < 0)
        return {};
    for (std::size_t k = 0; k < count; ++k)
        texts.push_back(fromFixed(buffer.data() + k * (stored + 1), stored + 1));
    return texts;
}

}  // namespace

std::string trimFixed(std::string text)
{
    // Trailing blanks and NULs go first, then leading blanks only. Example: " A\0 " becomes "A".
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    return text.substr(start);
}

H5File H5File::open(const std::string& path)
{
    silenceLibrary();
    std::error_code ec;
    // The error_code overload turns an inaccessible path into false instead of an exception.
    if (!std::filesystem::is_regular_file(path, ec))
        throw H5Error(path + " cannot be opened: no such file");
    // H5Fis_hdf5 returns a negative value on error, which is also reported as not HDF5.
    if (H5Fis_hdf5(path.c_str()) <= 0)
        throw H5Error(path + " is not an HDF5 file");
    const hid_t id = H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
    if (id < 0)
        throw H5Error(path + " cannot be opened as an HDF5 file");
    return H5File(id, path);
}

H5File::H5File(H5File&& other) noexcept : id_(std::exchange(other.id_, H5I_INVALID_HID)), path_(std::move(other.path_))
{
}

H5File& H5File::operator=(H5File&& other) noexcept
{
    // The move assignment closes this object's own file before taking the other's id, so no file
    // stays open unowned.
    if (this != &other) {
        if (id_ >= 0)
            H5Fclose(id_);
        id_ = std::exchange(other.id_, H5I_INVALID_HID);
        path_ = std::move(other.path_);
    }
    return *this;
}

H5File::~H5File()
{
    if (id_ >= 0)
        H5Fclose(id_);
}

std::string H5File::where(const std::string& dataset) const
{
    return "the results file " + path_ + ", dataset \"" + dataset + "\"";
}

bool H5File::exists(const std::string& object) const
{
    // The root always exists. Each link is checked, then H5Oexists_by_name confirms the last link
    // resolves to an object; a dangling soft link exists as a link but not as an object.
    if (object == "/")
        return true;
    for (const std::string& link : linksOf(object))
        if (H5Lexists(id_, link.c_str(), H5P_DEFAULT) <= 0)
            return false;
    return H5Oexists_by_name(id_, object.c_str(), H5P_DEFAULT) > 0;
}

// The class check accepts any float or integer layout in the file. H5Dread converts it to the
// requested native type.
template <typename T>
static Table<T> readNumbers(hid_t file, const std::string& dataset, int rank, const std::string& where,
                            H5T_class_t wanted, hid_t memoryType, const char* what)
{
    Handle d(H5Dopen2(file, dataset.c_str(), H5P_DEFAULT), H5Dclose);
    if (!d.valid())
        throw H5Error(where + " cannot be opened");
    Handle space(H5Dget_space(d.get()), H5Sclose);
    Handle type(H5Dget_type(d.get()), H5Tclose);
    if (H5Tget_class(type.get()) != wanted)
        throw H5Error(where + " does not hold " + what);
    Table<T> table;
    table.dims = dimensionsOf(space.get());
    if (static_cast<int>(table.dims.size()) != rank)
        throw H5Error(where + " has " + std::to_string(table.dims.size()) + " dimension(s), " + std::to_string(rank)
                      + " expected");
    table.values.resize(elementCount(table.dims));
    // A dataset with zero elements is not read and yields empty values.
    if (!table.values.empty() && H5Dread(d.get(), memoryType, H5S_ALL, H5S_ALL, H5P_DEFAULT, table.values.data()) < 0)
        throw H5Error(where + " cannot be read");
    return table;
}

Table<float> H5File::readFloats(const std::string& dataset, int rank) const
{
    if (!exists(dataset))
        throw H5Error(where(dataset) + " is missing");
    return readNumbers<float>(id_, dataset, rank, where(dataset), H5T_FLOAT, H5T_NATIVE_FLOAT, "floating-point numbers");
}

Table<double> H5File::readDoubles(const std::string& dataset, int rank) const
{
    if (!exists(dataset))
        throw H5Error(where(dataset) + " is missing");
    return readNumbers<double>(id_, dataset, rank, where(dataset), H5T_FLOAT, H5T_NATIVE_DOUBLE,
                               "floating-point numbers");
}

Table<std::int64_t> H5File::readIntegers(const std::string& dataset, int rank) const
{
    if (!exists(dataset))
        throw H5Error(where(dataset) + " is missing");
    return readNumbers<std::int64_t>(id_, dataset, rank, where(dataset), H5T_INTEGER, H5T_NATIVE_INT64, "integers");
}

std::vector<std::string> H5File::readStrings(const std::string& dataset) const
{
    if (!exists(dataset))
        throw H5Error(where(dataset) + " is missing");
    Handle d(H5Dopen2(id_, dataset.c_str(), H5P_DEFAULT), H5Dclose);
    if (!d.valid())
        throw H5Error(where(dataset) + " cannot be opened");
    Handle space(H5Dget_space(d.get()), H5Sclose);
    Handle type(H5Dget_type(d.get()), H5Tclose);
    if (H5Tget_class(type.get()) != H5T_STRING)
        throw H5Error(where(dataset) + " does not hold texts");
    const auto dims = dimensionsOf(space.get());
    // Only 1-D or 2-D string datasets are accepted. An empty one returns without a read.
    if (dims.empty() || dims.size() > 2)
        throw H5Error(where(dataset) + " has " + std::to_string(dims.size()) + " dimension(s), 1 or 2 expected");
    const std::size_t count = elementCount(dims);
    if (count == 0)
        return {};
    auto texts = readStringElements(type.get(), count, [&](hid_t memType, void* buffer) {
        return H5Dread(d.get(), memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer);
    });
    if (texts.size() != count)
        throw H5Error(where(dataset) + " cannot be read");
    return texts;
}

// H5Dread matches compound members by name, so the memory record can hold the requested fields in
// any order and leave out the rest of the file's members.
Records H5File::readRecords(const std::string& dataset, const std::vector<FieldRequest>& fields) const
{
    if (!exists(dataset))
        throw H5Error(where(dataset) + " is missing");
    Handle d(H5Dopen2(id_, dataset.c_str(), H5P_DEFAULT), H5Dclose);
    if (!d.valid())
        throw H5Error(where(dataset) + " cannot be opened");
    Handle space(H5Dget_space(d.get()), H5Sclose);
    Handle type(H5Dget_type(d.get()), H5Tclose);
    if (H5Tget_class(type.get()) != H5T_COMPOUND)
        throw H5Error(where(dataset) + " is not a table of records");
    const auto dims = dimensionsOf(space.get());
    if (dims.size() != 1)
        throw H5Error(where(dataset) + " has " + std::to_string(dims.size()) + " dimension(s), 1 expected");

    Records records;
    records.count = dims[0];
    records.present.assign(fields.size(), false);

    // One memory record holding the requested fields that exist, each read by its name.
    struct Slot {
        std::size_t field;
        std::size_t offset;
        std::size_t size;
        FieldKind kind;
    };
    std::vector<Slot> slots;
    std::vector<Handle> memberTypes;
    std::size_t recordSize = 0;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const FieldRequest& request = fields[f];
        const int index = H5Tget_member_index(type.get(), request.name.c_str());
        // A missing optional field gets no slot, and its present flag stays false.
        if (index < 0) {
            if (request.required)
                throw H5Error(where(dataset) + " has no field \"" + request.name + "\"");
            continue;
        }
        Handle memberType(H5Tget_member_type(type.get(), static_cast<unsigned>(index)), H5Tclose);
        const H5T_class_t memberClass = H5Tget_class(memberType.get());
        hid_t memType = H5I_INVALID_HID;
        std::size_t size = 0;
        switch (request.kind) {
        case FieldKind::Text:
            // A text field must be fixed-length. Its slot has one extra byte so a string that
            // fills its field keeps its last character.
            if (memberClass != H5T_STRING || H5Tis_variable_str(memberType.get()) > 0)
                throw H5Error(where(dataset) + ": field \"" + request.name + "\" is not a fixed-length text");
            size = H5Tget_size(memberType.get()) + 1;
            memType = fixedStringMemoryType(size - 1);
            break;
        case FieldKind::Number:
            // Integer members are accepted for a Number field; the library converts them to
            // double.
            if (memberClass != H5T_FLOAT && memberClass != H5T_INTEGER)
                throw H5Error(where(dataset) + ": field \"" + request.name + "\" is not a number");
            size = sizeof(double);
            memType = H5Tcopy(H5T_NATIVE_DOUBLE);
            break;
        case FieldKind::Integer:
            if (memberClass != H5T_INTEGER)
                throw H5Error(where(dataset) + ": field \"" + request.name + "\" is not an integer");
            size = sizeof(std::int64_t);
            memType = H5Tcopy(H5T_NATIVE_INT64);
            break;
        }
        // Numbers start at multiples of 8, and texts are packed. Example: a 20-byte text gets
        // offset 0 and size 21, and a following Number is rounded from 21 to offset 24, making the
        // record 32 bytes.
        const std::size_t align = request.kind == FieldKind::Text ? 1 : 8;
        recordSize = (recordSize + align - 1) / align * align;
        slots.push_back({f, recordSize, size, request.kind});
        memberTypes.emplace_back(memType, H5Tclose);
        recordSize += size;
        records.present[f] = true;
    }
    // Rounding the record to a multiple of 8 (at least 8) keeps each number's offset a multiple of
    // 8 in every record.
    recordSize = std::max<std::size_t>((recordSize + 7) / 8 * 8, 8);

    std::vector<char> buffer(recordSize * std::max<std::size_t>(records.count, 1), '\0');
    // With no slots or no records nothing is read, and the columns below keep their defaults.
    if (!slots.empty() && records.count > 0) {
        Handle memRecord(H5Tcreate(H5T_COMPOUND, recordSize), H5Tclose);
        for (std::size_t k = 0; k < slots.size(); ++k)
            H5Tinsert(memRecord.get(), fields[slots[k].field].name.c_str(), slots[k].offset, memberTypes[k].get());
        if (H5Dread(d.get(), memRecord.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer.data()) < 0)
            throw H5Error(where(dataset) + " cannot be read");
    }

    // Results by kind, in request order within each kind.
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const Slot* slot = nullptr;
        for (const Slot& s : slots)
            if (s.field == f)
                slot = &s;
        switch (fields[f].kind) {
        case FieldKind::Text: {
            // A column is appended for every requested field, missing ones included, so the k-th
            // column of a kind stays the k-th request of that kind.
            auto& column = records.texts.emplace_back(records.count);
            if (slot)
                for (std::size_t r = 0; r < records.count; ++r)
                    column[r] = fromFixed(buffer.data() + r * recordSize + slot->offset, slot->size);
            break;
        }
        case FieldKind::Number: {
            auto& column = records.numbers.emplace_back(records.count, std::numeric_limits<double>::quiet_NaN());
            if (slot)
                for (std::size_t r = 0; r < records.count; ++r)
                    std::memcpy(&column[r], buffer.data() + r * recordSize + slot->offset, sizeof(double));
            break;
        }
        case FieldKind::Integer: {
            auto& column = records.integers.emplace_back(records.count, 0);
            if (slot)
                for (std::size_t r = 0; r < records.count; ++r)
                    std::memcpy(&column[r], buffer.data() + r * recordSize + slot->offset, sizeof(std::int64_t));
            break;
        }
        }
    }
    return records;
}

std::vector<std::string> H5File::stringsAttribute(const std::string& object, const std::string& name) const
{
    if (!exists(object) || H5Aexists_by_name(id_, object.c_str(), name.c_str(), H5P_DEFAULT) <= 0)
        return {};
    Handle attribute(H5Aopen_by_name(id_, object.c_str(), name.c_str(), H5P_DEFAULT, H5P_DEFAULT), H5Aclose);
    const std::string what = "the results file " + path_ + ", attribute \"" + name + "\" of \"" + object + "\"";
    if (!attribute.valid())
        throw H5Error(what + " cannot be opened");
    Handle type(H5Aget_type(attribute.get()), H5Tclose);
    if (H5Tget_class(type.get()) != H5T_STRING)
        throw H5Error(what + " is not a text");
    Handle space(H5Aget_space(attribute.get()), H5Sclose);
    // A scalar attribute counts as one element. Otherwise the count is the product of its
    // dimensions.
    const std::size_t count = H5Sget_simple_extent_type(space.get()) == H5S_SCALAR
                                  ? 1
                                  : elementCount(dimensionsOf(space.get()));
    if (count == 0)
        return {};
    auto texts = readStringElements(type.get(), count, [&](hid_t memType, void* buffer) {
        return H5Aread(attribute.get(), memType, buffer);
    });
    if (texts.size() != count)
        throw H5Error(what + " cannot be read");
    return texts;
}

std::optional<std::string> H5File::stringAttribute(const std::string& object, const std::string& name) const
{
    const auto texts = stringsAttribute(object, name);
    // An attribute with no elements and a missing attribute both give nullopt.
    if (texts.empty())
        return std::nullopt;
    return texts.front();
}

std::optional<double> H5File::numberAttribute(const std::string& object, const std::string& name) const
{
    if (!exists(object) || H5Aexists_by_name(id_, object.c_str(), name.c_str(), H5P_DEFAULT) <= 0)
        return std::nullopt;
    Handle attribute(H5Aopen_by_name(id_, object.c_str(), name.c_str(), H5P_DEFAULT, H5P_DEFAULT), H5Aclose);
    const std::string what = "the results file " + path_ + ", attribute \"" + name + "\" of \"" + object + "\"";
    if (!attribute.valid())
        throw H5Error(what + " cannot be opened");
    Handle type(H5Aget_type(attribute.get()), H5Tclose);
    const H5T_class_t cls = H5Tget_class(type.get());
    if (cls != H5T_FLOAT && cls != H5T_INTEGER)
        throw H5Error(what + " is not a number");
    Handle space(H5Aget_space(attribute.get()), H5Sclose);
    const std::size_t count = H5Sget_simple_extent_type(space.get()) == H5S_SCALAR
                                  ? 1
                                  : elementCount(dimensionsOf(space.get()));
    if (count == 0)
        return std::nullopt;
    std::vector<double> values(count);
    // The library converts the stored type to double. Only the first element is returned.
    if (H5Aread(attribute.get(), H5T_NATIVE_DOUBLE, values.data()) < 0)
        throw H5Error(what + " cannot be read");
    return values.front();
}

}  // namespace hydrovet::extract::hdf
