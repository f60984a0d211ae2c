// A small writer of HDF5 files through the HDF5 C library, for the generator's results files:
// groups, fixed-length string attributes, float attributes, float and integer tables, tables of
// fixed-length strings and tables of records (compound datasets of text, float and integer
// fields). It hides hdf5.h from the generator. Failures are thrown as std::runtime_error naming
// the file and the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hydrovet::bench {

class H5Writer {
public:
    // Creates (or truncates) the file at `path`.
    explicit H5Writer(const std::string& path);
    ~H5Writer();
    H5Writer(const H5Writer&) = delete;
    H5Writer& operator=(const H5Writer&) = delete;

    // Creates the group and any missing group above it.
    void group(const std::string& path);
    // A scalar fixed-length string attribute exactly as long as the text, NULL-terminated type
    // (so a text filling its field has no room for a NUL, as HEC-RAS writes it).
    void stringAttribute(const std::string& object, const std::string& name, const std::string& value);
    void floatAttribute(const std::string& object, const std::string& name, float value);
    // Strings of `width` characters, blank-padded (a 1 x n attribute such as Variable_Unit).
    void stringsAttribute(const std::string& object, const std::string& name, const std::vector<std::string>& values,
                          std::size_t width);

    // A rows x columns float32 dataset (columns 0: one-dimensional).
    void floats(const std::string& path, std::size_t rows, std::size_t columns, const std::vector<float>& values);
    void ints(const std::string& path, std::size_t rows, std::size_t columns, const std::vector<std::int32_t>& values);
    // A one-dimensional dataset of blank-padded strings of `width` characters.
    void strings(const std::string& path, const std::vector<std::string>& values, std::size_t width);

    // A one-dimensional table of records: each field a name and a column of values.
    struct TextField {
        std::string name;
        std::size_t width;
        bool spacePadded;
        std::vector<std::string> values;
    };
    struct FloatField {
        std::string name;
        std::vector<float> values;
    };
    struct IntField {
        std::string name;
        std::vector<std::int32_t> values;
    };
    struct Field {
        enum class Kind { Text, Float, Int } kind;
        std::size_t index;  // into the list of its kind
    };
    struct RecordTable {
        std::vector<TextField> texts;
        std::vector<FloatField> floats;
        std::vector<IntField> ints;
        std::vector<Field> order;  // the fields in their order in a record
        std::size_t count = 0;
        void text(std::string name, std::size_t width, bool spacePadded, std::vector<std::string> values);
        void number(std::string name, std::vector<float> values);
        void integer(std::string name, std::vector<std::int32_t> values);
    };
    void records(const std::string& path, const RecordTable& table);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hydrovet::bench
