#include "generate.h"

int main(int argc, char** argv) {
    return handwriting::RunGenerator(std::vector<std::string>(argv + 1, argv + argc));
}
