// A small reading layer over the HDF5 C library for the HEC-RAS results file: open a file,
// test for an object, read a float or integer table, fixed-length strings, chosen fields of a
// table of records, and string or number attributes.
//
// Every read checks what it finds (the object exists, it is a dataset of the expected class
// and rank) and throws H5Error with a text naming the file and the dataset; the HDF5 library's
// own error printing is switched off, so nothing is written to the console and a failed open
// is never mistaken for data.
//
// Fixed-length strings are read into a buffer one byte longer than the stored length: a string
// that fills every byte of its field (HEC-RAS writes "Steady Flow Analysis" into 20 bytes with
// NULL termination declared) keeps its last character. Texts come back with trailing blanks and
// NULs removed.
#pragma once

#include <hdf5.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hydrovet::extract::hdf {

class H5Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A dataset of numbers read whole: its dimensions and its values in row-major order.
template <typename T>
struct Table {
    std::vector<std::size_t> dims;
    std::vector<T> values;

    std::size_t rows() const { return dims.empty() ? 0 : dims[0]; }
    std::size_t columns() const { return dims.size() < 2 ? 1 : dims[1]; }
    const T& at(std::size_t row, std::size_t column) const { return values[row * columns() + column]; }
};

// A field of a table of records (an HDF5 compound dataset) to read.
enum class FieldKind { Text, Number, Integer };
struct FieldRequest {
    std::string name;
    FieldKind kind = FieldKind::Number;
    bool required = true;  // a missing optional field reads as absent (texts "", numbers NaN, integers 0)
};

// The chosen fields of every record, by field in request order.
struct Records {
    std::size_t count = 0;
    std::vector<std::vector<std::string>> texts;      // per Text field
    std::vector<std::vector<double>> numbers;         // per Number field
    std::vector<std::vector<std::int64_t>> integers;  // per Integer field
    std::vector<bool> present;                        // per field of the request
};

// An open HDF5 file, closed when the object goes.
class H5File {
public:
    // Opens `path` for reading. Throws H5Error "<path> cannot be opened" when the file does not
    // exist or cannot be read, "<path> is not an HDF5 file" when it is not one.
    static H5File open(const std::string& path);

    H5File(H5File&& other) noexcept;
    H5File& operator=(H5File&& other) noexcept;
    H5File(const H5File&) = delete;
    H5File& operator=(const H5File&) = delete;
    ~H5File();

    const std::string& path() const { return path_; }

    // True when every link of the absolute `object` path ("/Results/Steady/Output") exists.
    bool exists(const std::string& object) const;

    // A dataset of floating-point values (any float class), read as float or double; `rank` is
    // the number of dimensions it must have.
    Table<float> readFloats(const std::string& dataset, int rank) const;
    Table<double> readDoubles(const std::string& dataset, int rank) const;
    // A dataset of integers (any integer class), read as 64-bit integers.
    Table<std::int64_t> readIntegers(const std::string& dataset, int rank) const;
    // A one- or two-dimensional dataset of fixed-length or variable-length strings, trimmed,
    // in row-major order.
    std::vector<std::string> readStrings(const std::string& dataset) const;
    // The requested fields of a one-dimensional compound dataset.
    Records readRecords(const std::string& dataset, const std::vector<FieldRequest>& fields) const;

    // A scalar string attribute of an object, trimmed; nullopt when the object or the attribute
    // does not exist. Throws H5Error when the attribute is not a string.
    std::optional<std::string> stringAttribute(const std::string& object, const std::string& name) const;
    // The strings of a string attribute with any number of elements (a dataset's
    // Variable_Unit), trimmed; empty when absent.
    std::vector<std::string> stringsAttribute(const std::string& object, const std::string& name) const;
    // A numeric attribute (its first element); nullopt when absent.
    std::optional<double> numberAttribute(const std::string& object, const std::string& name) const;

private:
    H5File(hid_t id, std::string path) : id_(id), path_(std::move(path)) {}
    std::string where(const std::string& dataset) const;

    hid_t id_ = H5I_INVALID_HID;
    std::string path_;
};

// Trailing blanks and NULs removed, and leading blanks.
std::string trimFixed(std::string text);

}  // namespace hydrovet::extract::hdf
