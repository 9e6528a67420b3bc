// Benchmark support for the mesh files: OBJ models of a given face count generated on the fly (nothing big is kept
// in the tree), and console output silenced while a benchmark runs so that the reader's lines cost no terminal time.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// A closed tube bent into a torus: cols x rows quads, each two triangles, with positions, texture coordinates and
// normals per grid point (every grid point shared by up to six triangles, as in a real smooth mesh).
inline std::string torusObj(int cols, int rows) {
    std::ostringstream out;
    const double pi = 3.14159265358979323846;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            const double u = 2 * pi * i / cols, v = 2 * pi * j / rows;
            const double x = (2 + std::cos(v)) * std::cos(u), y = (2 + std::cos(v)) * std::sin(u), z = std::sin(v);
            out << "v " << x << ' ' << y << ' ' << z << '\n';
            out << "vt " << double(i) / cols << ' ' << double(j) / rows << '\n';
            out << "vn " << std::cos(v) * std::cos(u) << ' ' << std::cos(v) * std::sin(u) << ' ' << std::sin(v) << '\n';
        }
    }
    auto corner = [&](int i, int j) {
        const int k = j * (cols + 1) + i + 1;
        out << ' ' << k << '/' << k << '/' << k;
    };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            out << 'f';
            corner(i, j), corner(i + 1, j), corner(i + 1, j + 1);
            out << "\nf";
            corner(i, j), corner(i + 1, j + 1), corner(i, j + 1);
            out << '\n';
        }
    }
    return out.str();
}

// Removes the generated models and their ".qrk" files when the benchmark program ends.
struct GeneratedModels {
    std::vector<std::string> paths;
    ~GeneratedModels() {
        std::error_code error;
        for (const std::string& path : paths) {
            std::filesystem::remove(path, error);
            std::filesystem::remove(path.substr(0, path.size() - 4) + ".qrk", error);
        }
    }
};
inline GeneratedModels generatedModels;

// The path of a generated model of 2 * 250 * rows faces in the temporary folder, written on first use.
inline std::string modelPath(int faces) {
    const int cols = 250, rows = faces / (2 * cols);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lumetra-bench-" + std::to_string(::getpid()) + "-" + std::to_string(faces) + ".obj"))
                                 .string();
    if (!std::filesystem::exists(path)) {
        std::ofstream(path) << torusObj(cols, rows);
        generatedModels.paths.push_back(path);
    }
    return path;
}

inline std::string qrkPath(const std::string& obj) { return obj.substr(0, obj.size() - 4) + ".qrk"; }

// Standard output into nothing while it lives (the benchmark's own report is written between runs).
class QuietOutput {
public:
    QuietOutput() : saved(std::cout.rdbuf(&sink)) {}
    ~QuietOutput() { std::cout.rdbuf(saved); }

private:
    struct Sink : std::streambuf {
        int overflow(int c) override { return c; }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    } sink;
    std::streambuf* saved;
};
