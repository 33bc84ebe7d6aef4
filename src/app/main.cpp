/*
 * Builds the application before StartUp, whose windows need it and are destroyed first.
 */
#include "Application.h"
#include "StartUp.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    StartUp startUp;
    return startUp.run();
}
