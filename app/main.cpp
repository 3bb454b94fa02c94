// Entry point. The start-up sequence lives in app/init.cpp.
int main(int argc, char** argv)
{
    return 0;
}
