/*
 * Writes HDF5 files through the HDF5 C library, reporting each failed call as a std::runtime_error
 * that names the file and object. The constructor creates or truncates the file and holds its
 * handle in Impl until the destructor closes it. group() makes every level of a path for the
 * objects written below it. Attributes and datasets store strings at a fixed width, space-padded
 * or NUL-padded, and numbers as little-endian 32-bit values. RecordTable collects named columns,
 * and records() packs them into a compound dataset with no gaps between fields.
 */
#include "genmodel/h5_writer.h"

#include <hdf5.h>

#include <cstring>
#include <stdexcept>

namespace hydrovet::bench {

namespace {

// HDF5 calls return a negative herr_t on failure.
void check(herr_t status, const std::string& what)
{
    if (status < 0)
        throw std::runtime_error(what);
}

// Returns the id unchanged on success, so a create call can be wrapped inline.
hid_t checked(hid_t id, const std::string& what)
{
    if (id < 0)
        throw std::runtime_error(what);
    return id;
}

// The width is clamped to at least 1 because an HDF5 string type cannot have size zero. The caller
// owns the returned copy and must close it with H5Tclose.
hid_t stringType(std::size_t width, bool spacePadded)
{
    const hid_t type = H5Tcopy(H5T_C_S1);
    H5Tset_size(type, std::max<std::size_t>(width, 1));
    H5Tset_strpad(type, spacePadded ? H5T_STR_SPACEPAD : H5T_STR_NULLTERM);
    return type;
}

// Fills the whole slot with the pad byte, then copies the value cut to width. For example, "AB" in
// a space-padded slot of width 4 gives "AB  ", and "ABCDEF" gives "ABCD".
void putText(char* at, std::size_t width, const std::string& value, bool spacePadded)
{
    std::memset(at, spacePadded ? ' ' : '\0', width);
    std::memcpy(at, value.data(), std::min(width, value.size()));
}

}  // namespace

// path is kept only to build error messages through where().
struct H5Writer::Impl {
    hid_t file = -1;
    std::string path;

    std::string where(const std::string& object) const { return path + ": " + object; }
};

H5Writer::H5Writer(const std::string& path) : impl_(std::make_unique<Impl>())
{
    // Turns off HDF5's automatic printing of its error stack for the default stack, so failures
    // show only through the exceptions thrown here.
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    impl_->path = path;
    impl_->file = checked(H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT), "cannot create " + path);
}

H5Writer::~H5Writer()
{
    // Closing the file handle is what finishes the file on disk.
    if (impl_ && impl_->file >= 0)
        H5Fclose(impl_->file);
}

// Walks each prefix of the path and creates the missing ones, so calling it twice is harmless. For
// "/Results/Steady", the search starts after the leading slash: first "/Results" is checked, then
// the whole path, and the loop ends when find returns npos.
void H5Writer::group(const std::string& path)
{
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = path.find('/', at + 1);
        const std::string part = path.substr(0, at);
        // A negative (error) result from H5Lexists falls through to the create call, whose failure
        // then throws.
        if (H5Lexists(impl_->file, part.c_str(), H5P_DEFAULT) > 0)
            continue;
        const hid_t g = checked(H5Gcreate2(impl_->file, part.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT),
                                "cannot create the group " + impl_->where(part));
        H5Gclose(g);
    }
}

void H5Writer::stringAttribute(const std::string& object, const std::string& name, const std::string& value)
{
    // The type is sized exactly to the text and is NUL-terminated, so each attribute's string
    // width is its own length.
    const hid_t type = stringType(value.size(), false);
    const hid_t space = H5Screate(H5S_SCALAR);
    const hid_t a = checked(H5Acreate_by_name(impl_->file, object.c_str(), name.c_str(), type, space, H5P_DEFAULT,
                                              H5P_DEFAULT, H5P_DEFAULT),
                            "cannot create the attribute " + name + " of " + impl_->where(object));
    // An empty value still has a one-byte type, so a single NUL byte is written in its place.
    std::string buffer = value.empty() ? std::string(1, '\0') : value;
    check(H5Awrite(a, type, buffer.data()), "cannot write " + impl_->where(object) + " " + name);
    H5Aclose(a);
    H5Sclose(space);
    H5Tclose(type);
}

void H5Writer::floatAttribute(const std::string& object, const std::string& name, float value)
{
    const hid_t space = H5Screate(H5S_SCALAR);
    // Stored as a little-endian 32-bit float in the file; H5Awrite converts from the native float
    // given as memory type.
    const hid_t a = checked(H5Acreate_by_name(impl_->file, object.c_str(), name.c_str(), H5T_IEEE_F32LE, space,
                                              H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT),
                            "cannot create the attribute " + name + " of " + impl_->where(object));
    check(H5Awrite(a, H5T_NATIVE_FLOAT, &value), "cannot write " + impl_->where(object) + " " + name);
    H5Aclose(a);
    H5Sclose(space);
}

// Writes a 1×N attribute of fixed-width, space-padded strings from a buffer of N slots of width
// bytes each.
void H5Writer::stringsAttribute(const std::string& object, const std::string& name,
                                const std::vector<std::string>& values, std::size_t width)
{
    const hid_t type = stringType(width, true);
    const hsize_t dims[2] = {1, values.size()};
    const hid_t space = H5Screate_simple(2, dims, nullptr);
    const hid_t a = checked(H5Acreate_by_name(impl_->file, object.c_str(), name.c_str(), type, space, H5P_DEFAULT,
                                              H5P_DEFAULT, H5P_DEFAULT),
                            "cannot create the attribute " + name + " of " + impl_->where(object));
    std::vector<char> buffer(width * values.size());
    for (std::size_t k = 0; k < values.size(); ++k)
        putText(buffer.data() + k * width, width, values[k], true);
    check(H5Awrite(a, type, buffer.data()), "cannot write " + impl_->where(object) + " " + name);
    H5Aclose(a);
    H5Sclose(space);
    H5Tclose(type);
}

namespace {

// With columns of 0 the dataset is one-dimensional with rows elements, and only the first
// dimension is used; otherwise it is rows×columns. When rows is 0 the empty dataset is still
// created, but no write is made, so data may point at nothing. The caller keeps ownership of both
// types.
void writeDataset(hid_t file, const std::string& where, const std::string& path, hid_t fileType, hid_t memType,
                  std::size_t rows, std::size_t columns, const void* data)
{
    const hsize_t dims[2] = {rows, columns};
    const hid_t space = H5Screate_simple(columns == 0 ? 1 : 2, dims, nullptr);
    const hid_t d = checked(H5Dcreate2(file, path.c_str(), fileType, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT),
                            "cannot create the dataset " + where);
    if (rows > 0)
        check(H5Dwrite(d, memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, data), "cannot write the dataset " + where);
    H5Dclose(d);
    H5Sclose(space);
}

}  // namespace

// values must hold rows×columns floats, or rows floats when columns is 0, because H5Dwrite reads
// that many.
void H5Writer::floats(const std::string& path, std::size_t rows, std::size_t columns, const std::vector<float>& values)
{
    writeDataset(impl_->file, impl_->where(path), path, H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, rows, columns,
                 values.data());
}

void H5Writer::ints(const std::string& path, std::size_t rows, std::size_t columns,
                    const std::vector<std::int32_t>& values)
{
    writeDataset(impl_->file, impl_->where(path), path, H5T_STD_I32LE, H5T_NATIVE_INT32, rows, columns,
                 values.data());
}

// A one-dimensional dataset of values.size() fixed-width, space-padded strings, with the same type
// in the file and in memory.
void H5Writer::strings(const std::string& path, const std::vector<std::string>& values, std::size_t width)
{
    const hid_t type = stringType(width, true);
    std::vector<char> buffer(width * values.size());
    for (std::size_t k = 0; k < values.size(); ++k)
        putText(buffer.data() + k * width, width, values[k], true);
    writeDataset(impl_->file, impl_->where(path), path, type, type, values.size(), 0, buffer.data());
    H5Tclose(type);
}

void H5Writer::RecordTable::text(std::string name, std::size_t width, bool spacePadded, std::vector<std::string> values)
{
    // Each column call overwrites count with its own length, so the last column added sets the
    // record count; every column must be as long as that, since records() reads each column at
    // every row.
    count = values.size();
    order.push_back({Field::Kind::Text, texts.size()});
    texts.push_back({std::move(name), width, spacePadded, std::move(values)});
}

void H5Writer::RecordTable::number(std::string name, std::vector<float> values)
{
    count = values.size();
    order.push_back({Field::Kind::Float, floats.size()});
    floats.push_back({std::move(name), std::move(values)});
}

void H5Writer::RecordTable::integer(std::string name, std::vector<std::int32_t> values)
{
    count = values.size();
    order.push_back({Field::Kind::Int, ints.size()});
    ints.push_back({std::move(name), std::move(values)});
}

// Field offsets follow the columns in order with no alignment padding. For example, a text of
// width 16, then a float, then an int gives offsets 0, 16 and 20 and a record size of 24.
void H5Writer::records(const std::string& path, const RecordTable& table)
{
    // Packed records, fields in order; the same type in the file and in memory.
    std::size_t size = 0;
    std::vector<std::size_t> offsets;
    for (const Field& f : table.order) {
        offsets.push_back(size);
        size += f.kind == Field::Kind::Text ? table.texts[f.index].width : 4;
    }
    const hid_t type = H5Tcreate(H5T_COMPOUND, size);
    std::vector<hid_t> stringTypes;
    for (std::size_t k = 0; k < table.order.size(); ++k) {
        const Field& f = table.order[k];
        switch (f.kind) {
        case Field::Kind::Text: {
            const TextField& t = table.texts[f.index];
            stringTypes.push_back(stringType(t.width, t.spacePadded));
            H5Tinsert(type, t.name.c_str(), offsets[k], stringTypes.back());
            break;
        }
        case Field::Kind::Float:
            H5Tinsert(type, table.floats[f.index].name.c_str(), offsets[k], H5T_IEEE_F32LE);
            break;
        case Field::Kind::Int:
            H5Tinsert(type, table.ints[f.index].name.c_str(), offsets[k], H5T_STD_I32LE);
            break;
        }
    }
    // At least one record's worth of bytes is allocated, so buffer.data() is still usable when
    // count is 0.
    std::vector<char> buffer(size * std::max<std::size_t>(table.count, 1));
    for (std::size_t r = 0; r < table.count; ++r) {
        char* record = buffer.data() + r * size;
        for (std::size_t k = 0; k < table.order.size(); ++k) {
            const Field& f = table.order[k];
            switch (f.kind) {
            case Field::Kind::Text: {
                const TextField& t = table.texts[f.index];
                putText(record + offsets[k], t.width, t.values[r], t.spacePadded);
                break;
            }
            case Field::Kind::Float:
                std::memcpy(record + offsets[k], &table.floats[f.index].values[r], 4);
                break;
            case Field::Kind::Int:
                std::memcpy(record + offsets[k], &table.ints[f.index].values[r], 4);
                break;
            }
        }
    }
    // The member string types are closed only after the dataset is written with the compound type.
    writeDataset(impl_->file, impl_->where(path), path, type, type, table.count, 0, buffer.data());
    for (hid_t t : stringTypes)
        H5Tclose(t);
    H5Tclose(type);
}

}  // namespace hydrovet::bench
